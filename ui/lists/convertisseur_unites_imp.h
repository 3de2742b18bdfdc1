// The printing unit converter as far as the list control needs it: the
// printed-columns panel makes one for the printer and frees it with itself.
// The conversions belong to the printing folder, which comes later; until
// then the converter only records what it was made for.
//
//   auto convertisseur = std::make_unique<TConvertisseurUnitesImp>(ghcImprimante);
//
// Main thread only.
#pragma once

#include <cstdint>

namespace orvane {

// The device a converter measures for.
enum TypeGenreHandleConvertisseur : uint8_t { ghcImprimante };

class TConvertisseurUnitesImp {
 public:
  // For that kind of device; no device handle means the default one.
  explicit TConvertisseurUnitesImp(TypeGenreHandleConvertisseur genre, void* handle = nullptr)
      : FGenre(genre), FHandle(handle) {}
  TConvertisseurUnitesImp(const TConvertisseurUnitesImp&) = delete;
  TConvertisseurUnitesImp& operator=(const TConvertisseurUnitesImp&) = delete;

  TypeGenreHandleConvertisseur Genre() const { return FGenre; }
  void* Handle() const { return FHandle; }

 private:
  TypeGenreHandleConvertisseur FGenre;
  void* FHandle;
};

}  // namespace orvane
