#pragma once
// The QNF text that exported pictures carry, written and read back.
//
//   EPS (and PDF made from it): comment lines "%% " + 100 characters of the
//     6-bit text of the compressed QNF, between "%%QNFDataBegin" and
//     "%%QNFDataEnd".
//   GIF: an application extension "Quillnot" + "QNF" whose sub-blocks (at
//     most 254 bytes each here) hold the QNF web data.  Files of the earlier
//     form, one length byte 255 before all of the data and one 0 after it,
//     are read too.
//   PNG: a "tEXt" chunk with keyword "Quillnote" holding the web data,
//     before the end chunk.
//   JPEG: comment segments "Quillnote" + web data + 0 before the end of
//     image; data too long for one segment is spread over several, read back
//     in order.
//
// Every reader is bounded by its input and by the size cap of the
// decompression, and gives nothing (never a partial text) for damaged data.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qn::exporter {

// The largest web data an export embeds or a reader accepts.
inline constexpr size_t kMaxWebData = 64u * 1024u * 1024u;
// What one JPEG comment segment holds of the web data.
inline constexpr size_t kJpegCommentData = 65535 - 2 - 9 - 1;

// The QNF web data ("QNF." + 6-bit text of the compressed QNF + ".qnf") of a
// QNF text; empty when it cannot be made.
std::string qnf_web_data(std::string_view qnf);
// The same, packed at the fast level: for the web data of picture files,
// made on every export and only ever expanded again.
std::string qnf_web_data_fast(std::string_view qnf);
// The QNF text that web data (or plain 6-bit text of a compressed QNF)
// stands for; nothing when it does not decode.
std::optional<std::string> decode_qnf_data(std::string_view data);

// The EPS data block for a QNF text, from "%%QNFDataBegin" to the CR after
// "%%QNFDataEnd"; false when the text cannot be compressed.
bool eps_qnf_block(std::string_view qnf, std::string& out);
// The QNF text in the first data block of EPS or PDF text.
std::optional<std::string> qnf_from_eps_text(std::string_view text);

// The GIF application extension that carries web data.
std::string gif_qnf_extension(std::string_view web);
std::optional<std::string> qnf_from_gif(std::string_view file);

// Inserts the text chunk before the end chunk; false (file unchanged) when
// the file does not end with an end chunk.
bool insert_qnf_into_png(std::string& png, std::string_view web);
std::optional<std::string> qnf_from_png(std::string_view file);

// Inserts the comment segments before the end-of-image marker; false (file
// unchanged) when the file does not end with one.
bool insert_qnf_into_jpeg(std::string& jpeg, std::string_view web);
std::optional<std::string> qnf_from_jpeg(std::string_view file);

// The QNF text embedded in the bytes of any of these files, by their
// signature; for other bytes, the first "Quillnot" marker of any form.
std::optional<std::string> qnf_from_picture_bytes(std::string_view file);

} // namespace qn::exporter
