// Test helpers of the formatters: bytes as hexadecimal text and back, a
// binary formatter over a memory stream, and the expectation of an error
// of a given class and text.
#pragma once

#include "foundation/base/exceptions.h"
#include "serialisation/formatters/formateur_binaire.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace orvane::test {

// "FE FF" for the bytes FE FF.
inline QString Hex(const QByteArray& octets) { return QString::fromLatin1(octets.toHex(' ').toUpper()); }
inline QByteArray Octets(const char* hex) { return QByteArray::fromHex(QByteArray(hex)); }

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

}  // namespace orvane::test
