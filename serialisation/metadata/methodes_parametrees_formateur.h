// The adapter through which code writes and reads a value described by its
// type information without knowing the formatter's class: a formatter hands
// out its adapter (IFormatter::GetMethodesParametrees), which forwards to the
// formatter's own writing and reading by type information.
#pragma once

#include <cstdint>

namespace orvane {

// The type information of a value, given by the type-description facility.
struct TInfosType;

class TMethodesParametreesFormateur {
 public:
  TMethodesParametreesFormateur() = default;
  TMethodesParametreesFormateur(const TMethodesParametreesFormateur&) = delete;
  TMethodesParametreesFormateur& operator=(const TMethodesParametreesFormateur&) = delete;
  virtual ~TMethodesParametreesFormateur() = default;

  // Writes the value at the address, described by infos; the option byte is
  // passed through unchanged.
  virtual void Write(const void* valeur, uint8_t options, const TInfosType* infos) = 0;
  // Reads a value of that type into the destination.
  virtual void Read(void* destination, uint8_t options, const TInfosType* infos) = 0;
};

}  // namespace orvane
