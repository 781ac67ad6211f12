// The descriptors of the command, command type, user and power tables, and their records' constructors.
#include "ToolBarTables.h"

#include <cstddef>
#include <cstring>

namespace {

// Describes each database table once, as an array of fields. The table descriptor takes its field
// counts from that array, and the compile-time checks compare the array with the record struct. A
// reader passes a descriptor together with a record, whose members then receive the columns, so
// both must agree in order and size. A changed column therefore needs the same change in the array
// and in the struct.
constexpr WORD kText = TW_TYPE_TEXT;
constexpr WORD kInt = TW_TYPE_INTEGER;
constexpr WORD kCriterion = TW_FLAG_WHERE | TW_FLAG_NOT_NULL;
constexpr WORD kIdentityKey = TW_FLAG_WHERE | TW_FLAG_NOT_NULL | TW_FLAG_KEY | TW_FLAG_IDENTITY;
// Adds the order flag to the identity key, for the tables whose rows are wanted by ID.
constexpr WORD kOrderedKey = kIdentityKey | TW_FLAG_ORDER;

// The order here is the member order of tagTwCommand; the size checks below refer to fields by
// their index from 0.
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

}  // namespace

// These constants are visible to other sources because the header declares them extern first.
const Tw_Table_Desc g_CommandDesc = {"S_Command", TwFieldCount(kCommandFields), TwFieldCount(kCommandFields),
                                     kCommandFields};
const Tw_Table_Desc g_CmdTypeDesc = {"S_CmdType", TwFieldCount(kCmdTypeFields), TwFieldCount(kCmdTypeFields),
                                     kCmdTypeFields};
const Tw_Table_Desc g_UserDesc = {"S_User", TwFieldCount(kUserFields), TwFieldCount(kUserFields), kUserFields};
const Tw_Table_Desc g_UserPowerDesc = {"S_UserPower", TwFieldCount(kUserPowerFields), TwFieldCount(kUserPowerFields),
                                       kUserPowerFields};

// --- Records match their descriptors byte for byte ---

static_assert(sizeof(tagTwCommand) == 208 && sizeof(tagTwCommand) == TwRecordSize(kCommandFields) &&
                  offsetof(tagTwCommand, GroupNo) == TwFieldOffset(kCommandFields, 4) &&
                  offsetof(tagTwCommand, IconFileName) == TwFieldOffset(kCommandFields, 6),
              "S_Command record");
static_assert(sizeof(tagTwCmdType) == 36 && sizeof(tagTwCmdType) == TwRecordSize(kCmdTypeFields), "S_CmdType record");
// The offsets catch what the total misses: PowerID is at 4 + 32 + 32 = 68 and ErrorListTable at 68
// + 4 + 64 = 136. Swapping the two 64-byte texts would keep the size of 200 but move
// ErrorListTable to 72.
static_assert(sizeof(tagTwUser) == 200 && sizeof(tagTwUser) == TwRecordSize(kUserFields) &&
                  offsetof(tagTwUser, PowerID) == TwFieldOffset(kUserFields, 3) &&
                  offsetof(tagTwUser, ErrorListTable) == TwFieldOffset(kUserFields, 5),
              "S_User record");
static_assert(sizeof(tagTwUserPower) == 100 && sizeof(tagTwUserPower) == TwRecordSize(kUserPowerFields),
              "S_UserPower record");

// --- Record constructors: every number 0, every text empty ---

tagTwCommand::tagTwCommand() { memset(static_cast<void*>(this), 0, sizeof(*this)); }
// Clearing raw bytes works because the records hold just ints and char arrays; a CString member or
// a virtual method would be overwritten.
tagTwCmdType::tagTwCmdType() { memset(static_cast<void*>(this), 0, sizeof(*this)); }
tagTwUser::tagTwUser() { memset(static_cast<void*>(this), 0, sizeof(*this)); }
tagTwUserPower::tagTwUserPower() { memset(static_cast<void*>(this), 0, sizeof(*this)); }
