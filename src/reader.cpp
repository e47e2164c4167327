#include "reader.h"

#include <algorithm>
#include <limits>
#include <streambuf>

namespace nahodny_playlist {

namespace {

using traits = std::char_traits<char>;
constexpr int kKoniec = traits::eof();

// Takes everything up to and including the next line feed; at the end of the input, marks the stream so.
void skip_line(std::istream& in) { in.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

bool read_number(std::istream& in, std::int32_t& value) {
  if (!in.good()) {
    in.setstate(std::ios::failbit);
    return false;
  }
  std::streambuf& buf = *in.rdbuf();
  int c = buf.sgetc();
  while (is_space(c)) {
    c = buf.snextc();
  }
  if (c == kKoniec) {
    in.setstate(std::ios::eofbit | std::ios::failbit);
    return false;
  }

  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    c = buf.snextc();
  }
  // The magnitude saturates one past the limit, so any run of digits is taken without overflowing.
  const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
  std::int64_t magnitude = 0;
  bool any_digit = false;
  while (is_digit(c)) {
    any_digit = true;
    if (magnitude <= limit) {
      magnitude = magnitude * 10 + (c - '0');
    }
    c = buf.snextc();
  }
  if (!any_digit || magnitude > limit) {
    in.setstate(c == kKoniec ? std::ios::eofbit | std::ios::failbit : std::ios::failbit);
    return false;
  }
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);

  // Whatever stands after the digits (a blank, a stray CR, a unit such as "s") belongs to this line.
  skip_line(in);
  return true;
}

std::string read_name(std::istream& in) {
  if (!in.good()) {
    in.setstate(std::ios::failbit);
    return {};
  }
  // Room for one byte more than a name keeps (and the terminator), so that a line of exactly kMaxDlzkaMena
  // bytes ended by CR LF reads whole. getline takes the LF but does not store it; it fails when it has
  // filled the buffer and the next byte is still no LF.
  char buf[kMaxDlzkaMena + 2];
  in.getline(buf, sizeof buf);
  const auto prijate = static_cast<std::size_t>(in.gcount());

  if (in.eof()) {
    // The input ended inside the line: what was read stands, a trailing CR included (no LF follows it).
    // When nothing was read, getline has already marked the stream failed.
    return std::string(buf, std::min(prijate, kMaxDlzkaMena));
  }
  if (!in.fail()) {
    // A whole line: `prijate` counts its LF. A CR right before the LF belongs to the line end.
    std::size_t dlzka = prijate - 1;
    if (dlzka > 0 && buf[dlzka - 1] == '\r') --dlzka;
    return std::string(buf, std::min(dlzka, kMaxDlzkaMena));
  }
  // getline filled the buffer and the next byte is no LF: the line is too long. The rest of it goes, and the
  // next read starts on the next line.
  in.clear(in.rdstate() & ~std::ios::failbit);
  skip_line(in);
  return std::string(buf, kMaxDlzkaMena);
}

}  // namespace nahodny_playlist
