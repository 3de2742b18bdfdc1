// The base exception family. Every exception of the system derives from
// Exception, carries a message (a QString, usually a formatted resource text)
// and answers a stable class name: exceptions cross the client-server link
// and are recognised by that name on the other side, so it is written out
// explicitly and never derived from the C++ type. It also records the code
// that built it, which error reports name.
//
//   OV_DECLARER_EXCEPTION(EExceptionChiffrement, Exception);
//   throw EExceptionChiffrement(SEchecChiffrement, {code});
#pragma once

#include "foundation/base/format.h"
#include "foundation/base/textes_ressources.h"

#include <QByteArray>
#include <QString>

#include <exception>

namespace orvane {

class Exception : public std::exception {
 public:
  // Always inlined into the code that builds the exception, so that
  // Adresse() falls in it.
  [[gnu::always_inline]] explicit Exception(const QString& message) : message_(message), adresse_(AdresseAppelant()) {}
  [[gnu::always_inline]] explicit Exception(const TexteRessource& texte)
      : message_(texte.Charger()), adresse_(AdresseAppelant()) {}
  [[gnu::always_inline]] Exception(const QString& motif, ArgumentsFormat arguments)
      : message_(Format(motif, arguments)), adresse_(AdresseAppelant()) {}
  [[gnu::always_inline]] Exception(const TexteRessource& motif, ArgumentsFormat arguments)
      : message_(Format(motif, arguments)), adresse_(AdresseAppelant()) {}
  Exception(const Exception&) = default;
  Exception& operator=(const Exception&) = default;
  ~Exception() override;

  const QString& Message() const noexcept { return message_; }
  void SetMessage(const QString& message) {
    message_ = message;
    utf8_.clear();
  }
  // The stable class name, the same on every platform and in every build.
  virtual const char* ClassName() const noexcept { return "Exception"; }
  // Raises a copy of this exception with its most derived type.
  [[noreturn]] virtual void Relever() const { throw *this; }
  // The message in UTF-8.
  const char* what() const noexcept override;
  // An address in the function that ran this class's constructor (kept by
  // copies and Relever): the code that raised it, or the constructor of a
  // derived class when the compiler keeps that one out of line; for an
  // exception rebuilt from the link, the code that rebuilt it.
  const void* Adresse() const noexcept { return adresse_; }

 private:
  // The return address of this call: a point of the function that calls it.
  [[gnu::noinline]] static const void* AdresseAppelant() noexcept;

  QString message_;
  mutable QByteArray utf8_;
  const void* adresse_ = nullptr;
};

// The text of any exception: an Exception's message, else what() read as UTF-8.
QString MessageException(const std::exception& e);

}  // namespace orvane

// Declares an exception class with its stable class name.
#define OV_DECLARER_EXCEPTION(Nom, Base)                             \
  class Nom : public Base {                                          \
   public:                                                           \
    using Base::Base;                                                \
    const char* ClassName() const noexcept override { return #Nom; } \
    [[noreturn]] void Relever() const override { throw *this; }      \
  }

namespace orvane {

OV_DECLARER_EXCEPTION(EConvertError, Exception);
OV_DECLARER_EXCEPTION(ERangeError, Exception);
OV_DECLARER_EXCEPTION(EStreamError, Exception);
OV_DECLARER_EXCEPTION(EReadError, EStreamError);
OV_DECLARER_EXCEPTION(EWriteError, EStreamError);
OV_DECLARER_EXCEPTION(EListError, Exception);
OV_DECLARER_EXCEPTION(EArgumentException, Exception);
OV_DECLARER_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
OV_DECLARER_EXCEPTION(ENotSupportedException, Exception);
OV_DECLARER_EXCEPTION(EInvalidCast, Exception);
OV_DECLARER_EXCEPTION(EOutOfMemory, Exception);

// The duplicate-key error of dictionaries and registries (EListError).
OV_TEXTE_RESSOURCE(SDoublonsNonAutorises, "Doublons non autorisés");

// The silent exception: it ends an operation without an error being shown.
class EAbort : public Exception {
 public:
  EAbort();
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EAbort"; }
  [[noreturn]] void Relever() const override { throw *this; }
};

// Raises EAbort.
[[noreturn]] void Abort();

}  // namespace orvane
