// The program's version resource and icon, compiled into this test program and read back the
// way Windows reads them: through the version API and the resource functions.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {
// The project's version, as the build made the script with it.
constexpr DWORD VersionMS = (ZANDREL_VERSION_MAJOR << 16) | ZANDREL_VERSION_MINOR;
constexpr DWORD VersionLS = (ZANDREL_VERSION_PATCH << 16) | ZANDREL_VERSION_TWEAK;

class VersionResource : public testing::Test {
protected:
    void SetUp() override
    {
        char path[MAX_PATH];
        const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        ASSERT_TRUE(length > 0 && length < MAX_PATH);
        DWORD ignored = 0;
        info_.resize(::GetFileVersionInfoSizeA(path, &ignored));
        ASSERT_FALSE(info_.empty());
        ASSERT_TRUE(::GetFileVersionInfoA(path, 0, static_cast<DWORD>(info_.size()), info_.data()));
    }

    // The value at path, or nullptr when there is none of that size.
    template <class T>
    const T* Value(const char* path, UINT size)
    {
        void* value = nullptr;
        UINT found = 0;
        if (!::VerQueryValueA(info_.data(), path, &value, &found) || found != size)
            return nullptr;
        return static_cast<const T*>(value);
    }

    // A string of the German (Germany) table in code page 1252.
    std::string String(const char* name)
    {
        void* value = nullptr;
        UINT length = 0;
        const std::string path = std::string("\\StringFileInfo\\040704E4\\") + name;
        if (!::VerQueryValueA(info_.data(), path.c_str(), &value, &length))
            return "(missing)";
        return static_cast<const char*>(value);
    }

private:
    std::vector<char> info_;
};

// The icon group's layout in the program file.
#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct IconGroup {
    WORD reserved, type, count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

template <class T>
const T* Resource(LPCSTR name, LPCSTR type, DWORD* size)
{
    const HRSRC found = ::FindResourceA(nullptr, name, type);
    const HGLOBAL loaded = found != nullptr ? ::LoadResource(nullptr, found) : nullptr;
    *size = found != nullptr ? ::SizeofResource(nullptr, found) : 0;
    return loaded != nullptr ? static_cast<const T*>(::LockResource(loaded)) : nullptr;
}
}  // namespace

TEST_F(VersionResource, FixedPart)
{
    const auto* fixed = Value<VS_FIXEDFILEINFO>("\\", sizeof(VS_FIXEDFILEINFO));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // The project's version, both
    EXPECT_EQ(fixed->dwFileVersionMS, VersionMS);
    EXPECT_EQ(fixed->dwFileVersionLS, VersionLS);
    EXPECT_EQ(fixed->dwProductVersionMS, VersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, VersionLS);
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(VersionResource, OneGermanStringTableInCodePage1252)
{
    const auto* translation = Value<WORD>("\\VarFileInfo\\Translation", 2 * sizeof(WORD));
    ASSERT_NE(translation, nullptr);
    EXPECT_EQ(translation[0], 0x0407);  // German (Germany)
    EXPECT_EQ(translation[1], 1252);
    EXPECT_EQ(String("FileVersion"), ZANDREL_VERSION);
    EXPECT_EQ(String("ProductVersion"), "1.1");
}

TEST(ProgramIcon, MainIconIsOnePicture32x32In16Colours)
{
    DWORD size = 0;
    const auto* group = Resource<IconGroup>("MAINICON", RT_GROUP_ICON, &size);
    ASSERT_NE(group, nullptr);
    ASSERT_GE(size, sizeof(IconGroup));
    EXPECT_EQ(group->type, 1);  // icons, not cursors
    ASSERT_EQ(group->count, 1);
    const IconGroupEntry& entry = group->entries[0];
    EXPECT_EQ(entry.width, 32);
    EXPECT_EQ(entry.height, 32);
    EXPECT_EQ(entry.colours, 16);

    // The picture itself: a bitmap of 4 bits a pixel, its height counting the mask too.
    const auto* picture = Resource<BITMAPINFOHEADER>(MAKEINTRESOURCEA(entry.id), RT_ICON, &size);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(size, entry.bytes);
    EXPECT_EQ(picture->biWidth, 32);
    EXPECT_EQ(picture->biHeight, 64);
    EXPECT_EQ(picture->biBitCount, 4);
}
