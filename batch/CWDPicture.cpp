#include "batch/CWDPicture.h"

#include "batch/CWDReport.h"
#include "batch/CWDUnzip.h"
#include "batch/CWDUtil.h"

#include <algorithm>

namespace {

// Office drawing record types.
constexpr uint16_t kShapeContainer = 0xF004;
constexpr uint16_t kBlipStoreEntry = 0xF007;
constexpr uint16_t kBlipFirst = 0xF018;
constexpr uint16_t kBlipEmf = 0xF01A, kBlipWmf = 0xF01B, kBlipPict = 0xF01C;
constexpr uint16_t kBlipJpeg = 0xF01D, kBlipDib = 0xF01F;
// Blip types as record type minus kBlipFirst.
constexpr int kTypeEmf = kBlipEmf - kBlipFirst, kTypeWmf = kBlipWmf - kBlipFirst, kTypePict = kBlipPict - kBlipFirst;
// Record instances of blips that carry a single UID.
constexpr uint16_t kEmfSingleUid = 0x3D4, kWmfSingleUid = 0x216, kPictSingleUid = 0x542;

constexpr uint32_t kFbseFixedBytes = 36;
constexpr uint32_t kFbseNameLengthAt = 33;
constexpr uint32_t kUidBytes = 16;
constexpr uint8_t kDeflated = 0;
constexpr size_t kPictFileHeader = 512;

} // namespace

CWDPicture::CWDPicture(const uint8_t* data, uint32_t size, bool replaceExisting, CWDReport* report)
    : m_replace(replaceExisting), m_report(report), m_data(data, size) {}

CWDPicture::Header CWDPicture::GetMSOFBH() {
    Header h;
    m_data.GetUShort(h.verInstance);
    m_data.GetUShort(h.type);
    m_data.GetULong(h.length);
    return h;
}

bool CWDPicture::ReadPictureData() {
    while (m_data.Left() > 0) {
        const Header h = GetMSOFBH();
        if (h.type == kBlipStoreEntry) {
            GetBlip();
        } else if (h.type == kShapeContainer) {
            // Nothing of the shape is used: the container is stepped over whole.
            m_data.Skip(h.length);
        } else {
            return false;
        }
    }
    return true;
}

void CWDPicture::GetBlip() {
    uint8_t fbse[kFbseFixedBytes];
    if (m_data.Read(fbse, kFbseFixedBytes) != kFbseFixedBytes) throw std::exception();
    m_data.Skip(fbse[kFbseNameLengthAt]);
    const Header blip = GetMSOFBH();
    m_blipType = blip.type - kBlipFirst;
    m_blip.clear();
    const int64_t recordStart = m_data.Tell();
    const uint32_t recordEnd = uint32_t(std::min<int64_t>(recordStart + blip.length, m_data.Length()));
    if (blip.type >= kBlipEmf && blip.type <= kBlipPict) {
        m_data.Skip(kUidBytes);
        const uint16_t inst = blip.instance();
        if (inst != kEmfSingleUid && inst != kWmfSingleUid && inst != kPictSingleUid) m_data.Skip(kUidBytes);
        uint32_t cbSize, cbSave, v;
        m_data.GetULong(cbSize);
        for (int k = 0; k < 6; ++k) m_data.GetULong(v); // bounds and size
        m_data.GetULong(cbSave);
        uint8_t filter;
        m_data.GetUChar(m_compression);
        m_data.GetUChar(filter);
        m_uncompressedSize = cbSize;
        // The saved size says how much data follows; it never reaches past
        // the record or the data.
        const uint32_t left = recordEnd > m_data.Tell() ? uint32_t(recordEnd - m_data.Tell()) : 0;
        const uint32_t take = std::min(cbSave, left);
        m_blip.resize(take);
        m_data.Read(m_blip.data(), take);
    } else if (blip.type >= kBlipJpeg && blip.type <= kBlipDib) {
        m_data.Seek(recordEnd, CWDStream::kFromStart); // bitmaps are not written
    }
}

bool CWDPicture::OutputPicture(const std::string& pathWithoutExtension, bool& written) {
    m_path = pathWithoutExtension;
    written = false;
    if (!ReadPictureData()) return true;
    const char* ext = m_blipType == kTypeEmf    ? ".emf"
                      : m_blipType == kTypeWmf  ? ".wmf"
                      : m_blipType == kTypePict ? ".pict"
                                                : nullptr;
    if (!ext) return true;
    const bool ok = OutputMetaMetafile(ext);
    written = ok && m_blipType != 0;
    m_blip.clear();
    return ok;
}

bool CWDPicture::OutputMetaMetafile(const std::string& extension) {
    std::vector<uint8_t> bytes;
    if (m_compression == kDeflated) {
        size_t limit = std::min<size_t>(m_uncompressedSize, kMaxInflatedBytes);
        // Nothing is inflated that the document's budget could not write.
        if (m_budget) limit = size_t(std::min<uint64_t>(limit, m_budget->Remaining()));
        if (CWDUnzip::Uncompress(m_blip.data(), m_blip.size(), bytes, limit) != 0) {
            m_blipType = 0; // damaged: nothing is written and the caller says so
            return true;
        }
    } else {
        bytes = m_blip;
    }
    // A PICT file always begins with its 512-byte header.
    if (extension == ".pict") bytes.insert(bytes.begin(), kPictFileHeader, 0);
    if (m_budget && !m_budget->Spend(bytes.size())) {
        m_report->OutputMessage(CWDPictureBudget::kMessage);
        m_blipType = 0; // nothing is written
        return true;
    }
    bool kept = false;
    return CWDUtil::WriteReportedFile(m_path + extension, bytes.data(), bytes.size(), m_replace, m_report, m_folder,
                                      &kept);
}
