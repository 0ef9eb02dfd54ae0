// CSimpleString growth and appending; CSimpleList's fixed capacity.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/SimpleList.h"
#include "toolkit/SimpleString.h"

TEST(SimpleString, NewStringHasNoBufferAndReadsEmpty) {
  CSimpleString s;
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_STREQ(s.GetText(), "");
  EXPECT_EQ(s.GetCapacity(), 0);
  // Asking for the buffer is what allocates it, so a string that is only read stays at capacity 0.
  s.GetBuffer();
  EXPECT_EQ(s.GetCapacity(), 128);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(SimpleString, GrowsFromTheFirstBufferInSteps) {
  CSimpleString s;
  s.Assign(std::string(200, 'a').c_str());
  // 200 characters and the terminator need 201 bytes: 128 is too small, and one step of 1024 gives
  // 1152.
  EXPECT_EQ(s.GetCapacity(), 1152);
  s.Append(std::string(1000, 'b').c_str());
  // 1201 bytes no longer fit in 1152, so one more step of 1024 follows.
  EXPECT_EQ(s.GetCapacity(), 2176);
  EXPECT_EQ(std::string(s.GetText()), std::string(200, 'a') + std::string(1000, 'b'));
  // An exact fit needs no growth: 127 characters and the terminator.
  CSimpleString exact(std::string(127, 'x').c_str());
  EXPECT_EQ(exact.GetCapacity(), 128);
}

TEST(SimpleString, AppendAndAssign) {
  CSimpleString s("ab");
  s.Append(nullptr);
  s.Append("");
  EXPECT_STREQ(s.GetText(), "ab");
  s.AppendInt(-5);
  EXPECT_STREQ(s.GetText(), "ab-5");
  s.Assign(nullptr);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.GetCapacity(), 128);  // emptied, buffer kept
  s.Assign("xyz");
  // The source ends at the terminator that the copy overwrites, so its length must be settled
  // before any byte moves.
  s.Append(s.GetText());  // appending itself
  EXPECT_STREQ(s.GetText(), "xyzxyz");
  // Source and destination overlap in one buffer, which must outlive the copy.
  s.Assign(s.GetText() + 3);  // assigning a part of itself
  EXPECT_STREQ(s.GetText(), "xyz");
}

TEST(SimpleString, CopiesOwnTheirText) {
  CSimpleString a("label");
  CSimpleString b(a);
  b.Append("!");
  EXPECT_STREQ(a.GetText(), "label");
  EXPECT_STREQ(b.GetText(), "label!");
  a = b;
  EXPECT_STREQ(a.GetText(), "label!");
  // Equal texts in separate buffers: a shared one would let a change to either string show in the
  // other.
  EXPECT_NE(a.GetBuffer(), b.GetBuffer());
}

TEST(SimpleList, DropsItemsBeyondItsCapacity) {
  CSimpleStringList labels(kDropDownItemCapacity);
  CSimpleValueList values(kDropDownItemCapacity);
  for (int i = 0; i < 205; ++i) {
    CSimpleString label;
    label.AppendInt(i);
    // A full list reports the refusal through its result and keeps the 200 items it has.
    const bool added = labels.Append(label);
    EXPECT_EQ(added, i < 200) << i;
    EXPECT_EQ(values.Append(static_cast<uint32_t>(i * 10)), i < 200);
  }
  EXPECT_EQ(labels.GetCount(), 200);
  EXPECT_STREQ(labels.At(199)->GetText(), "199");
  EXPECT_EQ(*values.At(5), 50u);
  // An index outside 0 ... count - 1 gives null, so callers must check before dereferencing.
  EXPECT_EQ(labels.At(200), nullptr);
  EXPECT_EQ(labels.At(-1), nullptr);
  labels.Clear();
  EXPECT_EQ(labels.GetCount(), 0);
  // Clearing frees the places again, so a list that was full accepts items.
  EXPECT_TRUE(labels.Append(CSimpleString("again")));
}
