// Conversions between stored values and the consumer's bound buffers, in both directions, with OLE DB's statuses
// and lengths: text is GBK in DBTYPE_STR bindings, UTF-16 in DBTYPE_WSTR and BSTR, UTF-8 in the file.
#pragma once

#include <oledb.h>

#include "jetvalue.h"

// Whether a binding's type can be converted to and from a column of this kind.
bool JetCanConvert(DBTYPE bindingType);
// Whether a DBTYPE_IUNKNOWN binding asks for an interface the provider's BLOB streams have.
bool JetBindsStream(const DBBINDING& binding);

// Writes the value into the consumer's buffer at binding.obValue; answers the status and sets the length
// (bytes, without a terminator) that the length part receives.
DBSTATUS JetConvertToBinding(const JetColumn& column, const JetValue& value, const DBBINDING& binding, BYTE* data,
                             DBLENGTH& length);

// Reads the consumer's value for a column. skip is set for DBSTATUS_S_IGNORE and DBSTATUS_S_DEFAULT; a failure is
// answered as the status to report.
DBSTATUS JetConvertFromBinding(const JetColumn& column, const DBBINDING& binding, const BYTE* data, JetValue& value,
                               bool& skip);
