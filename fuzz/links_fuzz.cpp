// links.json: any text sets known addresses that are plain https, or changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/url_allow_list.h"
#include "game/config/OutboundLinks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kestrel::Debug::SetEcho(false);
    kestrel::Debug::ClearCaptured();
    OutboundLinks::ResetToDefaults();
    OutboundLinks::LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    for (const std::string& url : OutboundLinks::Current().All()) {
        if (!url.empty() && !kestrel::IsSafeHttpsAddress(url)) {
            std::abort();  // an address that is not plain https got through
        }
    }
    return 0;
}
