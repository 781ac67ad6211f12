// The entity setters' common body: a member changes only while the object is open for write.
#pragma once

// Returns from the calling member function: eNotOpenForWrite, or eOk once field holds value.
#define PF_SET_FIELD(field, value)                            \
  do {                                                        \
    if (!assertWriteEnabled()) return Acad::eNotOpenForWrite; \
    field = (value);                                          \
    return Acad::eOk;                                         \
  } while (false)

// A normal is stored unit length; a zero vector gives no direction and is refused.
#define PF_SET_NORMAL(field, vector)                         \
  do {                                                       \
    if ((vector).isZeroLength()) return Acad::eInvalidInput; \
    PF_SET_FIELD(field, (vector).normal());                  \
  } while (false)
