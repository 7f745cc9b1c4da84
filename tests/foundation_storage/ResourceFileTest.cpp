/*
 * Tests resource files on two levels. ResourceFile is driven directly to add, find, serialize,
 * parse, save and load resources, with damaged images and awkward save targets. The ResourceChain
 * tests then use the global calls, where opened files form a chain, one of them is current, and
 * ResError gives the result of the latest call, so it has to be read before the next one. Many
 * checks reload a file from disk into a fresh ResourceFile, because the object that wrote it would
 * not show what was really stored.
 */
#include "platform/resources/ResourceFile.h"
#include "foundation/ResourceFlippers.h"
#include "foundation/SwapByte.h"
#include "platform/resources/ResourceManager.h"

#include "StorageTestSupport.h"

#include <zlib.h>

#include <ctime>
#include <sys/stat.h>
#include <utime.h>
#include <unistd.h>

using namespace qn::res;
using qn::test::Bytes;
using qn::test::TempDir;

namespace {

Bytes readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Recomputes the check value after an image was altered, so that parse gets past it to the fault
// under test. It covers everything from byte 20 on and is stored big-endian in bytes 16 to 19. The
// image must hold at least those 20 bytes, or the unsigned length would wrap.
void fixCrc(Bytes& image) {
    const uint32_t crc = uint32_t(crc32(0, image.data() + 20, uInt(image.size() - 20)));
    image[16] = uint8_t(crc >> 24);
    image[17] = uint8_t(crc >> 16);
    image[18] = uint8_t(crc >> 8);
    image[19] = uint8_t(crc);
}

// Builds four resources that include the edge cases: a negative ID with empty name and data, and a
// name of 255 characters, the longest a one-byte length can hold. Tests that use it rely on the
// count of four.
ResourceFile sample() {
    ResourceFile f;
    EXPECT_EQ(f.add(fourCC("styl"), 5335, "Style", Bytes(2884, 7)), noErr);
    EXPECT_EQ(f.add(fourCC("flst"), 5335, "flst", Bytes{1, 1, 1, 0, 1, 1, 1}), noErr);
    EXPECT_EQ(f.add(fourCC("PICT"), -4000, "", Bytes{}), noErr);
    EXPECT_EQ(f.add(fourCC("atst"), 5335, std::string(255, 'n'), Bytes{0x34, 0x12}), noErr);
    return f;
}

std::size_t entriesIn(const std::filesystem::path& dir) {
    std::size_t n = 0;
    // Only the number of entries matters, so the loop variable stays unused.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

} // namespace

TEST(ResourceFile, SaveAndLoadRoundTrip) {
    // Must come before save, since the byte order check on "atst" below needs the flippers in
    // place.
    ResourceFlippersInstaller::ensureInstalled();
    TempDir dir;
    const auto path = dir.path() / "prefs";
    ResourceFile f = sample();
    ASSERT_EQ(f.save(path), noErr);
    EXPECT_FALSE(f.changed());
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "no temporary file is left";

    ResourceFile g;
    ASSERT_EQ(g.load(path), noErr);
    EXPECT_EQ(g.size(), 4u);
    // Types come back in ascending numeric order, which puts uppercase PICT ahead of the lowercase
    // ones.
    EXPECT_EQ(g.types(), (std::vector<uint32_t>{fourCC("PICT"), fourCC("atst"), fourCC("flst"), fourCC("styl")}));
    ASSERT_NE(g.find(fourCC("PICT"), -4000), nullptr);
    EXPECT_TRUE(g.find(fourCC("PICT"), -4000)->data.empty());
    EXPECT_EQ(g.find(fourCC("atst"), 5335)->name, std::string(255, 'n'));
    // Held in the machine's order, stored big-endian through the flipper.
    EXPECT_EQ(g.find(fourCC("atst"), 5335)->data, (Bytes{0x34, 0x12}));
    const Bytes image = readFile(path);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 8), (Bytes{'Q', 'N', 'R', 'S', 'R', 'C', '\r', '\n'}));
    const std::string raw(image.begin(), image.end());
    EXPECT_NE(raw.find(std::string("\x12\x34", 2)), std::string::npos);
    EXPECT_EQ(g.findNamed(fourCC("styl"), "Style")->data, Bytes(2884, 7));
    EXPECT_EQ(g.ids(fourCC("flst")), (std::vector<int16_t>{5335}));
}

TEST(ResourceFile, AddRemoveAndReplaceRules) {
    ResourceFile f = sample();
    // Type and ID alone identify a resource; a different name does not make it a new one.
    EXPECT_EQ(f.add(fourCC("flst"), 5335, "again", Bytes{}), addResFailed);
    // One character more than the name length byte can express.
    EXPECT_EQ(f.add(fourCC("flst"), 1, std::string(256, 'x'), Bytes{}), addResFailed);
    EXPECT_EQ(f.remove(fourCC("flst"), 5335), noErr);
    EXPECT_EQ(f.remove(fourCC("flst"), 5335), rmvResFailed);
    EXPECT_EQ(f.setData(fourCC("flst"), 5335, Bytes{1}), resNotFound);
    EXPECT_EQ(f.setData(fourCC("styl"), 5335, Bytes{1}), noErr);
    EXPECT_EQ(f.find(fourCC("styl"), 5335)->data, Bytes{1});
}

TEST(ResourceFile, CorruptFilesAreRefused) {
    const Bytes good = sample().serialize();
    ResourceFile probe;
    ASSERT_EQ(probe.parse(good.data(), good.size()), noErr);

    struct Case {
        const char* what;
        void (*spoil)(Bytes&);
        bool fixCheckValue;
    };
    // The offsets follow the layout: signature in bytes 0 to 7, count in 12 to 15, check value in
    // 16 to 19, then the records. A record starts with a 4-byte type, 2-byte ID, name length,
    // reserved byte and 4-byte data length, 12 bytes before name and data. The check value case
    // alone leaves its fault uncorrected, as there the mismatch itself must be noticed.
    const Case cases[] = {
        {"signature", [](Bytes& b) { b[0] = 'X'; }, true},
        {"version", [](Bytes& b) { b[9] = 2; }, true},
        {"check value", [](Bytes& b) { b[100] ^= 1; }, false},
        {"count larger than the records", [](Bytes& b) { b[15] += 1; }, true},
        {"count smaller than the records", [](Bytes& b) { b[15] -= 1; }, true},
        {"huge count", [](Bytes& b) { b[12] = 0xFF; }, true},
        {"trailing byte", [](Bytes& b) { b.push_back(0); }, true},
        {"reserved record byte", [](Bytes& b) { b[20 + 7] = 1; }, true},
        {"data length past the end", [](Bytes& b) { b[20 + 8] = 0x7F; }, true},
        {"duplicate resource",
         [](Bytes& b) {
             // Make the second record's type and ID those of the first.
             const std::size_t second = 20 + 12 + b[26] + qn::readBE32(&b[28]);
             // Six bytes cover type and ID. The second record starts after the 20-byte header, the
             // first record's 12 fixed bytes, its name and its data.
             std::copy(b.begin() + 20, b.begin() + 26, b.begin() + long(second));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        c.spoil(bad);
        if (c.fixCheckValue) fixCrc(bad);
        ResourceFile f = sample();
        // Leaves three resources, while the image describes four, so a partial or complete
        // takeover would change the size.
        f.remove(fourCC("PICT"), -4000);
        EXPECT_EQ(f.parse(bad.data(), bad.size()), mapReadErr);
        EXPECT_EQ(f.size(), 3u) << "a refused file leaves the contents";
    }
    for (std::size_t n = 0; n < good.size(); n += 7) {
        Bytes cut(good.begin(), good.begin() + long(n));
        // Correcting the check value makes the missing record bytes the reason for refusal. Cuts
        // below 20 bytes have no complete header to correct.
        if (cut.size() >= 20) fixCrc(cut);
        ResourceFile f;
        EXPECT_EQ(f.parse(cut.data(), cut.size()), mapReadErr) << n;
    }
}

TEST(ResourceFile, FailedSaveLeavesTheTargetAndNoTemporaryFile) {
    TempDir dir;
    // The target is a folder that is not empty: the rename cannot replace it.
    const auto target = dir.path() / "busy";
    std::filesystem::create_directory(target);
    writeFile(target / "inside", {1, 2, 3});
    ResourceFile f = sample();
    EXPECT_EQ(f.save(target), ioErr);
    // The changed mark survives a failed save, so the object still knows that its contents are not
    // on disk.
    EXPECT_TRUE(f.changed());
    EXPECT_EQ(entriesIn(dir.path()), 1u);
    EXPECT_EQ(readFile(target / "inside"), (Bytes{1, 2, 3}));
    // A folder that does not exist.
    EXPECT_EQ(f.save(dir.path() / "missing" / "file"), ioErr);
}

TEST(ResourceFile, SaveReplacesAnExistingFileWhole) {
    TempDir dir;
    const auto path = dir.path() / "data";
    // The old file is longer than the new image of a little over 3200 bytes, so a leftover tail
    // would make the comparison fail.
    writeFile(path, Bytes(5000, 0xEE));
    ResourceFile f = sample();
    ASSERT_EQ(f.save(path), noErr);
    ResourceFile g;
    EXPECT_EQ(g.load(path), noErr);
    EXPECT_EQ(readFile(path), f.serialize());
}

// A save removes the temporary files a killed save left, writes through a
// symbolic link to its target, and keeps the replaced file's mode (and its
// owner, where the process may set it).
TEST(ResourceFile, SaveKeepsLinkModeAndOwnerAndClearsLeftTemporaries) {
    TempDir dir;
    const auto real = dir.path() / "data";
    const auto link = dir.path() / "link";
    writeFile(real, Bytes(100, 1));
    std::filesystem::create_symlink(real, link);
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    const bool root = ::geteuid() == 0;
    // Only root may give a file to another user, so the owner is changed and checked only then.
    if (root) {
        ASSERT_EQ(::chown(real.c_str(), 4321, 4321), 0);
    }
    writeFile(dir.path() / ".data.qnsave123456", Bytes(10, 2)); // left by a killed save an hour ago
    // Both times are set an hour back, so the file counts as abandoned rather than as one a
    // running save still needs.
    struct utimbuf old {std::time(nullptr) - 3600, std::time(nullptr) - 3600};
    ASSERT_EQ(::utime((dir.path() / ".data.qnsave123456").c_str(), &old), 0);
    writeFile(dir.path() / ".data.bak", Bytes(10, 3)); // not ours
    ResourceFile f = sample();
    // Saving through the link must replace the file it points to. Renaming over the link itself
    // would turn it into a regular file and leave the real one stale.
    ASSERT_EQ(f.save(link), noErr);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(real), f.serialize());
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permission and special bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / ".data.qnsave123456"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / ".data.bak"));
    EXPECT_EQ(entriesIn(dir.path()), 3u); // data, link, .data.bak
}

class ResourceChain : public qn::test::ResourceFileTestBase {};

TEST_F(ResourceChain, CurrentFileSearchAndCommit) {
    AddResource(Bytes{1}, fourCC("tstr"), 1, "first");
    ASSERT_EQ(ResError(), noErr);
    const auto second = m_Dir.path() / "second";
    CreateResFile(second);
    // Creating the same file again reports dupFNErr, and the file can still be opened afterwards.
    CreateResFile(second);
    EXPECT_EQ(ResError(), dupFNErr);
    const int16_t ref2 = OpenResFile(second);
    ASSERT_GT(ref2, 0);
    // Opening a file makes it current, so the next AddResource goes into the second file.
    EXPECT_EQ(CurResFile(), ref2);
    AddResource(Bytes{2}, fourCC("tstr"), 2, "second");

    // Get1Resource looks in the current file only, while GetResource goes on to files opened
    // earlier, which is why the same ID is found two lines down.
    EXPECT_FALSE(Get1Resource(fourCC("tstr"), 1).has_value());
    EXPECT_EQ(ResError(), resNotFound);
    EXPECT_EQ(GetResource(fourCC("tstr"), 1), Bytes{1});
    UseResFile(m_Ref);
    EXPECT_FALSE(GetResource(fourCC("tstr"), 2).has_value()) << "files opened later are not searched";
    EXPECT_EQ(Get1NamedResource(fourCC("tstr"), "first"), Bytes{1});

    // Pending changes reach the disk on close.
    CloseResFile(ref2);
    EXPECT_EQ(CurResFile(), m_Ref);
    ResourceFile onDisk;
    ASSERT_EQ(onDisk.load(second), noErr);
    EXPECT_EQ(onDisk.find(fourCC("tstr"), 2)->data, Bytes{2});

    // Writes the resource to disk while its file stays open; the reload below sees it without a
    // close.
    WriteResource(fourCC("tstr"), 1);
    ASSERT_EQ(ResError(), noErr);
    ResourceFile first;
    ASSERT_EQ(first.load(m_File), noErr);
    EXPECT_EQ(first.find(fourCC("tstr"), 1)->name, "first");
    EXPECT_EQ(Count1Resources(fourCC("tstr")), 1);
}

TEST_F(ResourceChain, ReadOnlyAndBrokenFiles) {
    AddResource(Bytes{1}, fourCC("tstr"), 1, "");
    // The resource has to be on disk before the file is opened again for reading only.
    UpdateResFile(m_Ref);
    CloseResFile(m_Ref);
    const int16_t ro = OpenResFile(m_File, false);
    ASSERT_GT(ro, 0);
    EXPECT_EQ(Get1Resource(fourCC("tstr"), 1), Bytes{1});
    AddResource(Bytes{2}, fourCC("tstr"), 2, "");
    EXPECT_EQ(ResError(), permErr);
    RemoveResource(fourCC("tstr"), 1);
    EXPECT_EQ(ResError(), permErr);
    CloseResFile(ro);

    EXPECT_EQ(OpenResFile(m_Dir.path() / "nothing"), kNoResFile);
    EXPECT_EQ(ResError(), fnfErr);
    const auto broken = m_Dir.path() / "broken";
    // The content is longer than a header and begins with the right letter, but the rest of the
    // signature does not match.
    writeFile(broken, Bytes(64, 'Q'));
    EXPECT_EQ(OpenResFile(broken), kNoResFile);
    EXPECT_EQ(ResError(), mapReadErr);
    const auto fifo = m_Dir.path() / "fifo";
    // Opening a FIFO for reading normally blocks until a writer appears, so OpenResFile has to
    // turn it down without waiting; otherwise this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(OpenResFile(fifo), kNoResFile);
    EXPECT_EQ(ResError(), ioErr);
    // None of the failed opens may leave a current file behind. With no file open the lookup
    // reports resFNotFound, distinct from resNotFound, which means that a file was searched in
    // vain.
    EXPECT_EQ(CurResFile(), kNoResFile);
    EXPECT_FALSE(Get1Resource(fourCC("tstr"), 1).has_value());
    EXPECT_EQ(ResError(), resFNotFound);
}
