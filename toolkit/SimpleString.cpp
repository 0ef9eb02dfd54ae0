// CSimpleString: buffer growth, assignment and appending.
#include "toolkit/SimpleString.h"

#include <cstdio>
#include <cstring>

CSimpleString::CSimpleString(const char* text) { Assign(text); }

CSimpleString::CSimpleString(const CSimpleString& other) { Assign(other.GetText()); }

CSimpleString& CSimpleString::operator=(const CSimpleString& other) {
  if (this != &other) Assign(other.GetText());
  return *this;
}

CSimpleString::~CSimpleString() { delete[] fBuffer; }

// The pointer holds only until the next growth, because Reserve moves the text to a new buffer.
char* CSimpleString::GetBuffer() {
  if (fBuffer == nullptr) Reserve(kFirstCapacity);
  return fBuffer;
}

void CSimpleString::Empty() { GetBuffer()[0] = 0; }

void CSimpleString::Reserve(int32_t size) {
  if (size <= fCapacity) return;
  // Growth goes from 128 in steps of 1024, so a first request for 200 bytes gives 1152.
  int32_t capacity = fCapacity != 0 ? fCapacity : kFirstCapacity;
  while (capacity < size) capacity += kGrowStep;
  char* buffer = new char[capacity]();
  // The whole old capacity is copied, not just the text, so bytes written through GetBuffer behind
  // the terminator survive.
  if (fBuffer != nullptr) std::memcpy(buffer, fBuffer, static_cast<size_t>(fCapacity));
  delete[] fBuffer;
  fBuffer = buffer;
  fCapacity = capacity;
}

void CSimpleString::Assign(const char* text) {
  if (text == nullptr || text[0] == 0) {
    Empty();
    return;
  }
  // The text may live in our own buffer, which Reserve can move.
  const size_t length = std::strlen(text);
  if (fBuffer != nullptr && text >= fBuffer && text < fBuffer + fCapacity) {
    // A source inside the buffer already fits, so nothing grows; the ranges may overlap, hence
    // memmove.
    std::memmove(fBuffer, text, length + 1);
    return;
  }
  Reserve(static_cast<int32_t>(length + 1));
  std::memcpy(fBuffer, text, length + 1);
}

void CSimpleString::Append(const char* text) {
  GetBuffer();
  if (text == nullptr || text[0] == 0) return;
  const size_t own = std::strlen(fBuffer);
  const size_t length = std::strlen(text);
  if (text >= fBuffer && text < fBuffer + fCapacity) {
    // Appending (part of) ourselves: copy first, Reserve may free the source.
    CSimpleString copy(text);
    // The copy has a buffer of its own, so this call takes the ordinary path and recurses no
    // further.
    Append(copy.GetText());
    return;
  }
  Reserve(static_cast<int32_t>(own + length + 1));
  std::memcpy(fBuffer + own, text, length + 1);
}

void CSimpleString::AppendInt(int32_t n) {
  // The longest value, -2147483648, needs 11 characters and the terminator.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(n));
  Append(digits);
}
