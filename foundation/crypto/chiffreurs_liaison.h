// The ciphers of the client-server link. Every message between the console
// and a server is enciphered: first with the link's default cipher (AES-128
// in CBC mode, zero vector, under a key both ends know), then, once the
// connection's shared secret is known, with an AES-256 cipher derived from
// it: SHA-384 of the secret, its first 32 bytes the key, its last 16 the
// vector.
//
//   IPtr<IChiffreur> c = ChiffreurLienParDefaut();
//   c = ChiffreurLienDepuisSecret(secret);            // nil for an empty secret
//   IPtr<IChiffreur> t = CreerChiffreurAESDepuisTexte(u"phrase"_qs);
//
// The default key is the wire's: peers must speak it. It lives in the
// link settings below, whose default is that value; the application may
// set another at start-up, before other threads start (both ends must then
// agree). Ciphers are used by one thread at a time.
#pragma once

#include "foundation/crypto/chiffreur.h"
#include "foundation/crypto/chiffreur_symetrique.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace orvane {

struct TypeReglagesLiaison {
  // The default link key: 16 bytes (AES-128).
  QByteArray CleParDefaut;
};

// The process-wide link settings, holding the wire's default key until the
// application changes them.
TypeReglagesLiaison& ReglagesLiaison();
// The wire's default key, whatever the settings hold.
QByteArray CleLienParDefautDuProtocole();

// AES in CBC mode with the settings' default key and a zero vector.
IPtr<TChiffreurSymetriqueCng> ChiffreurLienParDefaut();
// Nil for an empty secret, else CreerChiffreurAESDepuisSecret(secret).
IPtr<TChiffreurSymetriqueCng> ChiffreurLienDepuisSecret(const QByteArray& secret);
// AES-256-CBC under the key and vector of the secret's SHA-384 digest
// (bytes 0-31 and 32-47). The copies of the key are wiped before returning.
IPtr<TChiffreurSymetriqueCng> CreerChiffreurAESDepuisSecret(const QByteArray& secret);
// The same over the text's UTF-8 bytes.
IPtr<IChiffreur> CreerChiffreurAESDepuisTexte(QStringView texte);

}  // namespace orvane
