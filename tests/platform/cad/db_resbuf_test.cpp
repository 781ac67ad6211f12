// resbuf widths and codes, acutBuildList with every value kind, and host strings.
#include <cstring>

#include "acutads.h"
#include "gtest/gtest.h"

namespace {

// Pins the widths and codes of result buffers and checks that acutBuildList turns a flat argument
// list into a linked chain with each value in its proper field. The chain is walked in the order
// it was built, then released as a whole by one call. The last tests cover an unknown code and
// strings allocated by the host.
static_assert(sizeof(ads_name) == 2 * sizeof(void*), "an ads_name holds an object id");
static_assert(sizeof(resval::rlong) == 4, "rlong is 32 bits");
static_assert(sizeof(resval::rint) == 2, "rint is 16 bits");

TEST(Resbuf, ResultAndTypeCodes) {
  const int cases[][2] = {
      {RTNORM, 5100},   {RTNONE, 5000},    {RTERROR, -5001}, {RTCAN, -5002},  {RTREJ, -5003}, {RTFAIL, -5004},
      {RTKWORD, -5005}, {RTREAL, 5001},    {RTPOINT, 5002},  {RTSHORT, 5003}, {RTSTR, 5005},  {RTENAME, 5006},
      {RTPICKS, 5007},  {RT3DPOINT, 5009}, {RTLONG, 5010},   {RTLB, 5016},    {RTLE, 5017},   {RTDXF0, 5020},
  };
  for (const auto& c : cases) EXPECT_EQ(c[1], c[0]);
}

TEST(Resbuf, BuildListTakesEachValueWithItsWidth) {
  const ads_point pt = {1.5, 2.5, 3.5};
  const ads_name name = {0x1234, 0x5678};
  char bytes[] = {1, 0, 2};
  const ads_binary chunk = {3, bytes};
  // These are variable arguments, so the compiler converts nothing: each value must already have
  // the type its code calls for, hence int32_t for longs and 3.0 rather than 3. RTLB, RTLE and -3
  // take no value, and the final 0 ends the list.
  resbuf* list = acutBuildList(RTDXF0, "LINE", 8, "墙", RTSHORT, -2, RTLONG, int32_t(70000), RTREAL, 0.25, RT3DPOINT,
                               pt, RTPOINT, pt, RTENAME, name, RTLB, RTSTR, "x", RTLE, -3, 1001, "APP", 1070, 12, 1071,
                               int32_t(-100000), 1040, 3.0, 1010, pt, 1004, &chunk, 0);
  ASSERT_NE(nullptr, list);
  const resbuf* rb = list;
  // Checks the current node's code, moves rb on and returns the node just passed, so the calls
  // below must follow the build order.
  auto nextCode = [&rb](int code) {
    EXPECT_NE(nullptr, rb);
    EXPECT_EQ(code, rb->restype);
    const resbuf* at = rb;
    rb = rb->rbnext;
    return at;
  };
  EXPECT_STREQ("LINE", nextCode(RTDXF0)->resval.rstring);
  EXPECT_STREQ("墙", nextCode(8)->resval.rstring);
  EXPECT_EQ(-2, nextCode(RTSHORT)->resval.rint);
  EXPECT_EQ(70000, nextCode(RTLONG)->resval.rlong);
  EXPECT_EQ(0.25, nextCode(RTREAL)->resval.rreal);
  EXPECT_EQ(3.5, nextCode(RT3DPOINT)->resval.rpoint[2]);
  EXPECT_EQ(0.0, nextCode(RTPOINT)->resval.rpoint[2]) << "a 2D point";
  EXPECT_EQ(0x5678, nextCode(RTENAME)->resval.rlname[1]);
  nextCode(RTLB);
  EXPECT_STREQ("x", nextCode(RTSTR)->resval.rstring);
  nextCode(RTLE);
  nextCode(-3);
  EXPECT_STREQ("APP", nextCode(1001)->resval.rstring);
  EXPECT_EQ(12, nextCode(1070)->resval.rint);
  EXPECT_EQ(-100000, nextCode(1071)->resval.rlong);
  EXPECT_EQ(3.0, nextCode(1040)->resval.rreal);
  EXPECT_EQ(2.5, nextCode(1010)->resval.rpoint[1]);
  const resbuf* binary = nextCode(1004);
  // The data has a zero byte in the middle, so the length, not a terminator, must say where it
  // ends.
  ASSERT_EQ(3, binary->resval.rbinary.clen);
  EXPECT_NE(bytes, binary->resval.rbinary.buf) << "copied";
  EXPECT_EQ(0, std::memcmp(bytes, binary->resval.rbinary.buf, 3));
  EXPECT_EQ(nullptr, rb);
  EXPECT_EQ(RTNORM, acutRelRb(list));
}

// The valid RTSHORT pair before the unknown 4999 does not survive either: the result is no list,
// not a partial one.
TEST(Resbuf, UnknownTypeGivesNoList) { EXPECT_EQ(nullptr, acutBuildList(RTSHORT, 1, 4999, 0)); }

TEST(Resbuf, HostStrings) {
  char* text = nullptr;
  ASSERT_EQ(RTNORM, acutNewString("abc", text));
  EXPECT_STREQ("abc", text);
  resbuf* rb = acutNewRb(RTSTR);
  EXPECT_EQ(nullptr, rb->rbnext);
  rb->resval.rstring = text;  // released with the node
  acutRelRb(rb);
  EXPECT_EQ(RTERROR, acutNewString(nullptr, text));
}

}  // namespace
