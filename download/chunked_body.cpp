/*
 * Decodes an HTTP chunked body in place, one piece at a time, keeping its place in the framing in
 * state_ between calls so that a body may be cut anywhere. decode moves the data bytes of each
 * chunk down to the front of the caller's buffer and returns their count. Every framing byte goes
 * to step, which walks the size line and its extensions, the CRLF after the data and the trailer
 * lines, until an empty trailer line ends the body. Once the state is Done or Failed, any bytes
 * that follow are left unread.
 */
#include "download/chunked_body.h"

#include <algorithm>
#include <cstring>

namespace download {

namespace {

// A byte below '0' would come out negative even without its bound, and every negative is
// no digit to the caller: no row shows that bound.
int hexDigit(std::uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

}  // namespace

std::size_t ChunkedBody::decode(std::uint8_t* bytes, std::size_t size) {
  std::size_t data = 0;
  std::size_t at = 0;
  // Bytes that come after Done are neither read nor counted as data, as with a following reply in
  // the same buffer.
  while (at < size && state_ != State::Done && state_ != State::Failed) {
    if (state_ == State::Data) {
      // left_ is 64-bit: the smaller of it and the bytes left in this piece always fits a size_t.
      std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left_, size - at));
      // The regions may overlap, and data never passes at, because each framing byte moves at on
      // but not data. In "3\r\nabc" the data moves from offset 3 down to 0.
      std::memmove(bytes + data, bytes + at, take);
      data += take;
      at += take;
      left_ -= take;
      if (left_ == 0) state_ = State::DataCR;
      continue;
    }
    if (!step(bytes[at++])) state_ = State::Failed;
  }
  return data;
}

bool ChunkedBody::step(std::uint8_t byte) {
  switch (state_) {
    case State::Size:
    case State::SizeEnd:
    case State::SizeLF:
      // The count runs from the first size digit through the LF, so a whole line of
      // kChunkLineLimit bytes including its CRLF still passes.
      if (++lineBytes_ > kChunkLineLimit) return false;
      break;
    case State::Trailer:
    case State::TrailerLF:
      // This count is never reset: it covers every trailer line together with the final empty one.
      if (++trailerBytes_ > kChunkTrailerLimit) return false;
      break;
    default: break;
  }
  switch (state_) {
    case State::Size: {
      int digit = hexDigit(byte);
      if (digit >= 0) {
        // One more digit must still fit: a size past 64 bits is no size.
        if (left_ >> 60 != 0) return false;
        left_ = left_ << 4 | static_cast<std::uint64_t>(digit);
        ++digits_;
        return true;
      }
      // A line with no hex digit before its first other byte, such as an empty line or a sign, has
      // no size.
      if (digits_ == 0) return false;
      state_ = State::SizeEnd;
      // The byte that ended the digits is judged here as the first byte after the size.
      [[fallthrough]];
    }
    case State::SizeEnd:
      if (byte == '\r') {
        state_ = State::SizeLF;
      } else if (byte == '\n') {
        return false;
      } else if (byte == ';') {
        extension_ = true;
      } else if (!extension_ && byte != ' ' && byte != '\t') {
        return false;
      }
      return true;
    case State::SizeLF:
      if (byte != '\n') return false;
      // A size of zero marks the last chunk, and the trailer section follows.
      state_ = left_ == 0 ? State::Trailer : State::Data;
      digits_ = 0;
      lineBytes_ = 0;
      extension_ = false;
      return true;
    case State::DataCR:
      if (byte != '\r') return false;
      state_ = State::DataLF;
      return true;
    case State::DataLF:
      if (byte != '\n') return false;
      state_ = State::Size;
      return true;
    case State::Trailer:
      if (byte == '\r') {
        state_ = State::TrailerLF;
      } else if (byte == '\n') {
        return false;
      } else {
        trailerLineEmpty_ = false;
      }
      return true;
    case State::TrailerLF:
      if (byte != '\n') return false;
      // A line that had no byte before its CR ends the body; the flag is then set again for the
      // next line.
      state_ = trailerLineEmpty_ ? State::Done : State::Trailer;
      trailerLineEmpty_ = true;
      return true;
    default: return false;
  }
}

}  // namespace download
