#include "reader.h"

#include <streambuf>

namespace nahodny_playlist {

namespace {

using traits = std::char_traits<char>;
constexpr int kKoniec = traits::eof();
constexpr int kRiadok = '\n';

// Takes the next character from `buf`: a byte, kRiadok for a line end (an LF, or a CR with the LF after it),
// or kKoniec at the end of the input. A CR with no LF after it is an ordinary byte.
int take_char(std::streambuf& buf) {
  const int c = buf.sbumpc();
  if (c == '\r' && buf.sgetc() == '\n') {
    buf.sbumpc();
    return kRiadok;
  }
  return c;
}

// Takes everything up to and including the next line feed. Returns false when the input ends first.
bool skip_line(std::streambuf& buf) {
  for (int c = buf.sbumpc(); c != kKoniec; c = buf.sbumpc()) {
    if (c == '\n') return true;
  }
  return false;
}

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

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
  if (!skip_line(buf)) {
    in.setstate(std::ios::eofbit);
  }
  return true;
}

std::string read_name(std::istream& in) {
  std::string name;
  if (!in.good()) {
    in.setstate(std::ios::failbit);
    return name;
  }
  std::streambuf& buf = *in.rdbuf();
  for (;;) {
    const int c = take_char(buf);
    if (c == kKoniec) {
      in.setstate(name.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
      return name;
    }
    if (c == kRiadok) {
      return name;
    }
    if (name.size() == kMaxDlzkaMena) {
      // Too long: the byte just taken and the rest of the line go; the next read starts on the next line.
      if (!skip_line(buf)) {
        in.setstate(std::ios::eofbit);
      }
      return name;
    }
    name.push_back(traits::to_char_type(c));
  }
}

}  // namespace nahodny_playlist
