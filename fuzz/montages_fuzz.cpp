// The mount table is read from the process's mountinfo, written by the
// kernel from names that users choose (mount points, shares): any text gives
// mounts whose network form of a path never reads outside the texts.
#include "platform/systeme/volumes.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane::plateforme;
  const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::vector<TypeMontageReseau> montages = AnalyserMontagesReseau(octets);
  for (const TypeMontageReseau& m : montages) {
    (void)CheminReseau(m.pointMontage, montages);
    (void)CheminReseau(m.pointMontage + QStringLiteral("/a/b"), montages);
  }
  (void)CheminReseau(QStringLiteral("/mnt/partage/x"), montages);
  return 0;
}
