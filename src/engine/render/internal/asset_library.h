#pragma once
// The pieces every named render asset kind (meshes, materials, textures) keeps: an id counter
// and the assets by name, owned for the whole run.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kestrel::detail {

/// The next id of an asset of kind Asset: ids start at 1 and are never reused.
template <class Asset>
std::uint64_t NextAssetId() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

/// Assets by name; lookups take a string_view.
template <class Asset>
using AssetMap = std::map<std::string, std::unique_ptr<Asset>, std::less<>>;

/// The one library of assets of kind Asset.
template <class Asset>
AssetMap<Asset>& AssetsByName() {
    static AssetMap<Asset> assets;
    return assets;
}

}  // namespace kestrel::detail
