// Helpers of the service-description tests: the wire form of single values
// (to write expected byte sequences field by field), a binary formatter over
// bytes, the expectation of an error of a given class and text, and a fixture
// that declares the meta-information the descriptions need.
#pragma once

#include "foundation/base/classe_finalisable.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/guid.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/services_invocables/serialisateur_parametre.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <functional>

namespace orvane::test {

inline QByteArray Entier(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  QByteArray octets;
  for (int i = 0; i < 4; ++i) octets.append(static_cast<char>((u >> (8 * i)) & 0xFF));
  return octets;
}
inline QByteArray Octet(uint8_t v) { return QByteArray(1, static_cast<char>(v)); }
inline QByteArray Booleen(bool v) { return Octet(v ? 1 : 0); }
inline QByteArray Chaine(const QString& texte) {
  const QByteArray utf8 = texte.toUtf8();
  return Entier(static_cast<int32_t>(utf8.size())) + utf8;
}
inline QByteArray Guid(const TGUID& g) { return g.ToBytes(); }
inline QByteArray Double(double v) {
  QByteArray octets(8, 0);
  std::memcpy(octets.data(), &v, 8);
  return octets;
}
inline QString Hex(const QByteArray& octets) { return QString::fromLatin1(octets.toHex(' ').toUpper()); }

// A binary formatter over a memory stream that the test keeps.
struct Binaire {
  explicit Binaire(const QByteArray& donnees = {}) {
    tampon.setData(donnees);
    tampon.open(QIODevice::ReadWrite);
    f = Creer<TBinaryFormatter>(&tampon);
  }
  QByteArray Ecrits() const { return tampon.data(); }
  // Back to the start, to read what was written.
  void Relire() { tampon.seek(0); }
  bool Fini() const { return tampon.atEnd(); }

  QBuffer tampon;
  IPtr<IBinaryFormatter> f;
};

template <class E>
void AttendreErreur(const std::function<void()>& action, const QString& texte) {
  try {
    action();
    ADD_FAILURE() << "no exception, expected: " << texte.toStdString();
  } catch (const Exception& e) {
    EXPECT_TRUE(dynamic_cast<const E*>(&e)) << "exception of class " << e.ClassName();
    EXPECT_EQ(e.Message(), texte);
  }
}

// Declares the formats and the parameter serialisers; the catalogue is
// rebuilt for each test.
class EssaiServices : public testing::Test {
 protected:
  void SetUp() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosObjetsSerialisables();
    DeclarerMetaInfosFormats();
    DeclarerMetaInfosSerialisateursParametres();
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
};

}  // namespace orvane::test
