// The descriptors of the command, command type, user and power tables, and their records' constructors.
#include "ToolBarTables.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr WORD kText = TW_TYPE_TEXT;
constexpr WORD kInt = TW_TYPE_INTEGER;
constexpr WORD kCriterion = TW_FLAG_WHERE | TW_FLAG_NOT_NULL;
constexpr WORD kIdentityKey = TW_FLAG_WHERE | TW_FLAG_NOT_NULL | TW_FLAG_KEY | TW_FLAG_IDENTITY;
constexpr WORD kOrderedKey = kIdentityKey | TW_FLAG_ORDER;

constexpr Tw_Field_Desc kCommandFields[] = {{kInt, 4, 0, kIdentityKey, "ID"},
                                            {kText, 32, 0, kCriterion, "Name"},
                                            {kInt, 4, 0, kCriterion, "CmdTypeID"},
                                            {kInt, 4, 0, kCriterion, "PowerID"},
                                            {kInt, 4, 0, 0, "GroupNo"},
                                            {kText, 128, 0, 0, "Description"},
                                            {kText, 32, 0, TW_FLAG_WHERE, "IconFileName"}};

constexpr Tw_Field_Desc kCmdTypeFields[] = {{kInt, 4, 0, kOrderedKey, "ID"}, {kText, 32, 0, kCriterion, "CmdType"}};

constexpr Tw_Field_Desc kUserFields[] = {
    {kInt, 4, 0, kOrderedKey, "ID"},        {kText, 32, 0, kCriterion, "Name"},
    {kText, 32, 0, kCriterion, "Password"}, {kInt, 4, 0, kCriterion, "PowerID"},
    {kText, 64, 0, 0, "Description"},       {kText, 64, 0, kCriterion, "ErrorListTable"}};

constexpr Tw_Field_Desc kUserPowerFields[] = {
    {kInt, 4, 0, kIdentityKey, "ID"}, {kText, 32, 0, kCriterion, "PowerName"}, {kText, 64, 0, 0, "Description"}};

template <size_t N>
constexpr int count(const Tw_Field_Desc (&)[N]) {
  return int(N);
}

template <size_t N>
constexpr size_t recordSize(const Tw_Field_Desc (&fields)[N]) {
  size_t size = 0;
  for (size_t i = 0; i < N; ++i) size += fields[i].wSize;
  return size;
}

template <size_t N>
constexpr size_t fieldOffset(const Tw_Field_Desc (&fields)[N], size_t i) {
  size_t offset = 0;
  for (size_t k = 0; k < i; ++k) offset += fields[k].wSize;
  return offset;
}

}  // namespace

const Tw_Table_Desc g_CommandDesc = {"S_Command", count(kCommandFields), count(kCommandFields), kCommandFields};
const Tw_Table_Desc g_CmdTypeDesc = {"S_CmdType", count(kCmdTypeFields), count(kCmdTypeFields), kCmdTypeFields};
const Tw_Table_Desc g_UserDesc = {"S_User", count(kUserFields), count(kUserFields), kUserFields};
const Tw_Table_Desc g_UserPowerDesc = {"S_UserPower", count(kUserPowerFields), count(kUserPowerFields),
                                       kUserPowerFields};

// --- Records match their descriptors byte for byte ---

static_assert(sizeof(tagTwCommand) == 208 && sizeof(tagTwCommand) == recordSize(kCommandFields) &&
                  offsetof(tagTwCommand, GroupNo) == fieldOffset(kCommandFields, 4) &&
                  offsetof(tagTwCommand, IconFileName) == fieldOffset(kCommandFields, 6),
              "S_Command record");
static_assert(sizeof(tagTwCmdType) == 36 && sizeof(tagTwCmdType) == recordSize(kCmdTypeFields), "S_CmdType record");
static_assert(sizeof(tagTwUser) == 200 && sizeof(tagTwUser) == recordSize(kUserFields) &&
                  offsetof(tagTwUser, PowerID) == fieldOffset(kUserFields, 3) &&
                  offsetof(tagTwUser, ErrorListTable) == fieldOffset(kUserFields, 5),
              "S_User record");
static_assert(sizeof(tagTwUserPower) == 100 && sizeof(tagTwUserPower) == recordSize(kUserPowerFields),
              "S_UserPower record");

// --- Record constructors: every number 0, every text empty ---

tagTwCommand::tagTwCommand() { memset(static_cast<void*>(this), 0, sizeof(*this)); }
tagTwCmdType::tagTwCmdType() { memset(static_cast<void*>(this), 0, sizeof(*this)); }
tagTwUser::tagTwUser() { memset(static_cast<void*>(this), 0, sizeof(*this)); }
tagTwUserPower::tagTwUserPower() { memset(static_cast<void*>(this), 0, sizeof(*this)); }
