// Storage faults while playing: a full disk, a data directory that turns read-only and one that
// vanishes. The store never loses what it saved, keeps every change in memory, says once that
// progress cannot be saved and saves it all at the first commit that can.
//
// The full and read-only cases run on a small tmpfs of their own; where mounting is not
// allowed (not root, a container without the right) they are skipped. (A file system cannot
// be made read-only under files open for writing: the kernel refuses the remount, and the
// open store goes on writing. So read-only media are met at open, then made writable.)

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/store/progress_store.h"
#include "engine/store/store_tool.h"
#include "store_test_support.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using store_test::ScratchDir;

class StorageFaults : public testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        Debug::ClearCaptured();
    }
    void TearDown() override {
        store_.reset();
        if (mounted_) {
            ::umount2(mount_.c_str(), MNT_DETACH);
        }
        Debug::SetEcho(true);
    }

    // A tmpfs of `size` bytes at dir/mnt; false when this machine does not allow it.
    bool Mount(const std::string& size) {
        mount_ = dir_ / "mnt";
        fs::create_directories(mount_);
        const std::string options = "size=" + size + ",mode=0700";
        if (::mount("tmpfs", mount_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            reason_ = std::strerror(errno);
            return false;
        }
        mounted_ = true;
        return true;
    }
    bool Remount(bool readOnly) {
        return ::mount("tmpfs", mount_.c_str(), "tmpfs",
                       static_cast<unsigned long>(MS_REMOUNT) |
                           (readOnly ? static_cast<unsigned long>(MS_RDONLY) : 0ul),
                       "mode=0700") == 0;
    }
    // Fills the file system to its last byte.
    void Fill(const fs::path& file) {
        std::ofstream out(file, std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), block.size())) {
            out.flush();
        }
    }
    std::unique_ptr<ProgressStore> Reopen(const fs::path& file) {
        store_.reset();
        return ProgressStore::OpenFile(file);
    }

    ScratchDir dir_;
    fs::path mount_;
    bool mounted_ = false;
    std::string reason_;
    std::unique_ptr<ProgressStore> store_;
};

TEST_F(StorageFaults, AFullDiskLosesNothingAndSavesOnceThereIsRoom) {
    if (!Mount("256k")) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << reason_;
    }
    const fs::path file = mount_ / "progress.db";
    store_ = ProgressStore::OpenFile(file);
    ASSERT_TRUE(store_->IsPersistent());
    store_->SetInt("Cash", 1000);
    ASSERT_TRUE(store_->Flush());

    Fill(mount_ / "filler");
    store_->SetInt("Cash", 2000);
    for (int i = 0; i < 40; ++i) {
        store_->SetString("Big" + std::to_string(i),
                          std::string(4000, static_cast<char>('a' + i % 26)));
    }
    EXPECT_FALSE(store_->CommitFrame());
    store_->SetInt("Truck", 2);
    EXPECT_FALSE(store_->CommitFrame());
    EXPECT_EQ(Debug::CountContaining("progress cannot be saved"), 1u) << "said once";
    EXPECT_EQ(store_->GetInt("Cash"), 2000) << "the game goes on with its values";

    // What was saved before the disk filled is still there, whole.
    {
        auto look =
            ProgressStore::OpenFile(file, {.busyTimeoutMs = 0, .clock = {}, .readOnly = true});
        EXPECT_EQ(look->GetInt("Cash"), 1000);
        EXPECT_FALSE(look->damaged());
    }

    fs::remove(mount_ / "filler");
    EXPECT_TRUE(store_->CommitFrame()) << "saved at the next commit";
    EXPECT_EQ(store_->DirtyCount(), 0u);
    auto reopened = Reopen(file);
    EXPECT_EQ(reopened->GetInt("Cash"), 2000);
    EXPECT_EQ(reopened->GetInt("Truck"), 2);
    EXPECT_EQ(reopened->GetString("Big39").size(), 4000u);
    EXPECT_EQ(Debug::CountContaining("[store] cannot read"), 0u) << "never damaged";
}

TEST_F(StorageFaults, AFullDiskAtQuitKeepsTheLastSavedProgress) {
    if (!Mount("256k")) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << reason_;
    }
    const fs::path file = mount_ / "progress.db";
    store_ = ProgressStore::OpenFile(file);
    store_->SetInt("Cash", 1000);
    ASSERT_TRUE(store_->Flush());
    Fill(mount_ / "filler");
    for (int i = 0; i < 40; ++i) {
        store_->SetString("Big" + std::to_string(i), std::string(4000, 'x'));
    }
    store_.reset();  // quits with the disk full
    fs::remove(mount_ / "filler");
    Debug::ClearCaptured();
    auto reopened = Reopen(file);
    EXPECT_EQ(reopened->GetInt("Cash"), 1000);
    EXPECT_EQ(Debug::CountContaining("[store] cannot read"), 0u);
}

TEST_F(StorageFaults, AStoreOpenedOnReadOnlyMediaTriesAgainLater) {
    if (!Mount("1m")) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << reason_;
    }
    ASSERT_TRUE(Remount(true));
    const fs::path file = mount_ / "progress.db";
    store_ = ProgressStore::OpenFile(file);
    EXPECT_FALSE(store_->IsPersistent());
    store_->SetInt("Cash", 7);
    EXPECT_FALSE(store_->CommitFrame());
    store_->SetString("Name", "Kestrel");
    EXPECT_FALSE(store_->CommitFrame());
    EXPECT_EQ(Debug::CountContaining("progress cannot be saved"), 1u) << "said once";
    EXPECT_EQ(store_->GetInt("Cash"), 7);
    ASSERT_TRUE(Remount(false));
    // Retries are at most once a second.
    bool saved = false;
    for (int i = 0; i < 30 && !saved; ++i) {
        saved = store_->CommitFrame();
        if (!saved) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    EXPECT_TRUE(saved);
    EXPECT_TRUE(store_->IsPersistent());
    auto reopened = Reopen(file);
    EXPECT_EQ(reopened->GetInt("Cash"), 7);
    EXPECT_EQ(reopened->GetString("Name"), "Kestrel");
}

TEST_F(StorageFaults, AStoreOnAReadOnlyMountCanBeListed) {
    if (!Mount("1m")) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << reason_;
    }
    const fs::path file = mount_ / "progress.db";
    {
        auto store = ProgressStore::OpenFile(file);
        store->SetInt("Cash", 1000);
        store->SetString("PlayDate", "2024-05-01");
    }
    ASSERT_TRUE(Remount(true));
    std::ostringstream out;
    std::ostringstream err;
    StoreTool tool(file, out, err);
    EXPECT_EQ(tool.List(), StoreTool::kOk) << err.str();
    EXPECT_EQ(out.str(), "Cash\tint\t1000\nPlayDate\tstring\t2024-05-01\n");
    out.str("");
    EXPECT_EQ(tool.Get("Cash"), StoreTool::kOk) << err.str();
    EXPECT_EQ(out.str(), "1000\n");
}

TEST_F(StorageFaults, AVanishedDataDirectoryIsMadeAgainWithEveryKey) {
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    const fs::path file = data / "progress.db";
    store_ = ProgressStore::OpenFile(file);
    store_->SetInt("Cash", 1000);
    store_->SetString("PlayDate", "2024-05-01");
    ASSERT_TRUE(store_->CommitFrame());

    fs::remove_all(data);
    store_->SetInt("Cash", 1100);
    EXPECT_TRUE(store_->CommitFrame()) << "the directory is made again at once";
    EXPECT_EQ(Debug::CountContaining("is gone"), 1u);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ((fs::status(data).permissions() & fs::perms::all), fs::perms::owner_all);

    auto reopened = Reopen(file);
    EXPECT_EQ(reopened->GetInt("Cash"), 1100);
    EXPECT_EQ(reopened->GetString("PlayDate"), "2024-05-01") << "keys saved before are not lost";
}

TEST_F(StorageFaults, AStoreFileReplacedUnderTheGameIsNotWrittenBlind) {
    const fs::path file = dir_ / "progress.db";
    store_ = ProgressStore::OpenFile(file);
    store_->SetInt("Cash", 5);
    ASSERT_TRUE(store_->CommitFrame());
    // Another store put in its place (a restored backup): its keys stay, the run's win.
    fs::rename(file, dir_ / "old.db");
    fs::remove(dir_ / "progress.db-wal");
    fs::remove(dir_ / "progress.db-shm");
    {
        auto other = ProgressStore::OpenFile(file);
        other->SetInt("Backup", 1);
        other->SetInt("Cash", 1);
    }
    store_->SetInt("Truck", 3);
    EXPECT_TRUE(store_->CommitFrame());
    auto reopened = Reopen(file);
    EXPECT_EQ(reopened->GetInt("Cash"), 5);
    EXPECT_EQ(reopened->GetInt("Truck"), 3);
    EXPECT_EQ(reopened->GetInt("Backup"), 1);
}

}  // namespace
}  // namespace kestrel
