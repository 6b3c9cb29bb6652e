// Replaying records: a record that ends as recorded passes; one whose state, input or end is
// not what it says fails with the reason; a file that is not a record is refused.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/session_record.h"
#include "engine/core/log.h"

namespace kestrel::app {
namespace {

std::filesystem::path TempDir() {
    const char* env = std::getenv("KESTREL_TEST_TMP");
    std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path();
    dir /= "app_replay";
    std::filesystem::create_directories(dir);
    return dir;
}

// Seed, device and store are fixed here so that each replay starts from the same state. Cash
// starts at 40, which makes the later write of 41 a real change to that state.
const char* kHeader =
    R"({"kestrel-record":1,"source":"run","testScenes":true,"seed":5489,"device":{"platform":"linux","screen":[1280,720]},"store":{"Cash":{"kind":"int","value":40}}})";
// A frame with neither input nor events: time passes and nothing else.
constexpr const char* kFrame = R"({"dt":0.02})";

struct Outcome {
    int code = 0;
    std::string out;
};

// Each call overwrites the same record.jsonl, the name that the expected messages such as
// "record.jsonl:2:" contain.
Outcome Replay(const std::string& text) {
    const std::filesystem::path file = TempDir() / "record.jsonl";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    std::ostringstream out;
    Debug::SetEcho(false);
    const int code = ReplaySession(file, ReplayOptions{}, out, out);
    return {code, out.str()};
}

/// The hash the replay of `text` (without an end line) ends with.
std::string HashOf(const std::string& text) {
    // A record without an end line fails with code 1, but its replay still prints the hash it
    // reached, so the code is ignored here. The hash is the 16 characters after the tag; without a
    // tag the result is empty.
    const Outcome o = Replay(text);
    const std::string tag = "state hash ";
    const std::size_t at = o.out.find(tag);
    return at == std::string::npos ? "" : o.out.substr(at + tag.size(), 16);
}

TEST(Replay, RecordsAreCheckedAgainstTheirEnd) {
    // Loads scene 1, lets a plain frame pass, then presses and releases Escape on separate frames,
    // so the state depends on both events and input.
    const std::string frames = std::string(kHeader) + "\n" + R"({"dt":0.02,"ev":[["load",1]]})" +
                               "\n" + kFrame + "\n" + R"({"dt":0.02,"in":[["kd","Escape"]]})" +
                               "\n" + R"({"dt":0.02,"in":[["ku","Escape"]]})" + "\n";
    // Obtained by replaying instead of being written down, so a change to the game's state does
    // not need a new constant here.
    const std::string hash = HashOf(frames);
    // Without a hash the cases below would compare against a broken end line.
    ASSERT_EQ(hash.size(), 16u);

    struct Case {
        const char* name;
        std::string text;
        // 1 means the record was readable but the replay did not bear it out; 2 means it could not
        // be accepted as a record. An object that is missing from the game is therefore 1, while
        // an unknown key name is 2. Pressing Space twice without a release is well formed, and is
        // found as a divergence at frame 1.
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"the recorded end", frames + R"({"end":true,"ev":[],"hash":")" + hash + "\"}\n", 0,
         "same final state as recorded"},
        {"a store write after the last frame changes the end",
         frames + R"({"end":true,"ev":[["store-set","Cash","int",41]],"hash":")" + hash + "\"}\n",
         1, "the final state differs: recorded "},
        {"another state", frames + R"({"end":true,"hash":"0000000000000000"})" + "\n", 1,
         "the final state differs: recorded 0000000000000000, replayed "},
        {"no end line: the session did not finish", frames, 1, "the record has no end line"},
        {"input that the game could not have seen",
         std::string(kHeader) + "\n" + R"({"dt":0.02,"in":[["kd","Space"],["kd","Space"]]})" +
             "\n" + R"({"end":true,"hash":"0"})" + "\n",
         1, "the replay went another way at frame 1"},
        {"an object that is not there",
         std::string(kHeader) + "\n" + R"({"dt":0.02,"ev":[["place","Nowhere",0,1,2,3,0,0,0,1]]})" +
             "\n",
         1, "no object Nowhere (#0) in the game now"},
        {"not JSON", std::string(kHeader) + "\n{\"dt\":\n", 2, "record.jsonl:2: not a JSON object"},
        {"a bad event", std::string(kHeader) + "\n" + R"({"dt":0.02,"in":[["kd","NoKey"]]})" + "\n",
         2, "bad key in"},
        {"not a record", "{\"hello\":1}\n", 2, "record.jsonl:1: not a kestrel record"},
        {"a newer version", "{\"kestrel-record\":9}\n", 2, "record version 9 is not supported"},
        {"empty", "", 2, "the record is empty"},
    };
    for (const Case& c : cases) {
        const Outcome o = Replay(c.text);
        EXPECT_EQ(o.code, c.code) << c.name << "\n" << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << c.name << "\n" << o.out;
    }
}

TEST(Replay, AFileThatCannotBeReadIsRefused) {
    std::ostringstream out;
    // Uses its own path and not the helper, which would create the file.
    EXPECT_EQ(ReplaySession(TempDir() / "no-such-record.jsonl", ReplayOptions{}, out, out), 2);
    EXPECT_NE(out.str().find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace kestrel::app
