// CSimpleString: the toolkit's growable byte string (item labels, tab names, version
// texts). The buffer is made on first use and grows in large steps so that labels that
// are appended to piece by piece rarely reallocate.
#pragma once

#include <cstdint>

class CSimpleString {
 public:
  static constexpr int32_t kFirstCapacity = 128;
  static constexpr int32_t kGrowStep = 1024;

  CSimpleString() = default;
  explicit CSimpleString(const char* text);
  // Copies carry the text, never the buffer: two strings never share one.
  CSimpleString(const CSimpleString& other);
  CSimpleString& operator=(const CSimpleString& other);
  virtual ~CSimpleString();

  // The buffer, made zero-filled at the first capacity when there is none.
  char* GetBuffer();
  // The text; a string without a buffer reads as empty.
  const char* GetText() const { return fBuffer != nullptr ? fBuffer : ""; }
  int32_t GetCapacity() const { return fCapacity; }

  void Empty();
  bool IsEmpty() const { return fBuffer == nullptr || fBuffer[0] == 0; }
  // Makes room for size bytes, terminator included.
  void Reserve(int32_t size);
  void Assign(const char* text);
  void Append(const char* text);
  void AppendInt(int32_t n);

 private:
  char* fBuffer = nullptr;  // owned
  int32_t fCapacity = 0;
};
