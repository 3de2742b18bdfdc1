/*
 * Runs a TLS connection over two memory channels, leaving the transport to the caller. Received
 * bytes gather in FEntrant, go to the library in whole records and come out as clear bytes in
 * FRecu; what must be sent to the peer gathers in FSortant. Demarrer comes first, then
 * AjouterDonneesRecues drives the handshake, the deciphering or the close according to FEtat, and
 * Envoyer works once the connection is established. The caller has to collect
 * ExtraireDonneesAEnvoyer after these calls, or the peer waits for bytes that were never sent.
 */
#include "foundation/crypto/contexte_securite_tls.h"

#include "foundation/base/format.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

// The largest clear record.
constexpr uint32_t kMessageMax = 16384;

// Works out how many bytes a record adds around its clear data, from the negotiated version and
// suite. Under TLS 1.2, AES-GCM gives a header of 5 + 8 = 13 and a trailer of 16; AES-128-CBC with
// SHA-256 gives 5 + 16 = 21 and 32 + 16 = 48, the trailer counting a full block of padding.
// Without a suite, just the fixed values are filled in.
TypeTaillesFluxTLS TaillesDe(SSL* connexion) {
  TypeTaillesFluxTLS tailles;
  tailles.Entete = 5;
  tailles.MessageMax = kMessageMax;
  tailles.NombreTampons = 4;
  const SSL_CIPHER* suite = SSL_get_current_cipher(connexion);
  if (!suite) return tailles;
  const EVP_CIPHER* chiffrement = EVP_get_cipherbynid(SSL_CIPHER_get_cipher_nid(suite));
  tailles.TailleBloc = chiffrement ? static_cast<uint32_t>(EVP_CIPHER_get_block_size(chiffrement)) : 0;
  if (SSL_version(connexion) == TLS1_3_VERSION) {
    tailles.Remorque = 16 + 1;  // tag and inner content type
  } else if (SSL_CIPHER_is_aead(suite)) {
    // GCM and CCM carry an explicit 8-byte nonce; ChaCha20 does not.
    const bool nonceExplicite = SSL_CIPHER_get_cipher_nid(suite) != NID_chacha20_poly1305;
    tailles.Entete += nonceExplicite ? 8 : 0;
    tailles.Remorque = 16;
  } else {
    const EVP_MD* mac = EVP_get_digestbynid(SSL_CIPHER_get_digest_nid(suite));
    const uint32_t taillemac = mac ? static_cast<uint32_t>(EVP_MD_get_size(mac)) : 0;
    if (SSL_version(connexion) >= TLS1_1_VERSION) tailles.Entete += tailles.TailleBloc;  // explicit vector
    tailles.Remorque = taillemac + tailles.TailleBloc;
  }
  return tailles;
}

}  // namespace

TContexteSecuriteTLS::TContexteSecuriteTLS(IInfoIdentificationTLS* identification)
    : TObjetInterfacable(true), FIdentification(identification) {}

TContexteSecuriteTLS::~TContexteSecuriteTLS() { SupprimerConnexion(); }

bool TContexteSecuriteTLS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IContexteSecuriteTLS>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// Runs an operation so that any exception leaves the context in ectEchec, with its connection and
// pending bytes dropped. This includes the exception of ExigerEtat, so a call made in the wrong
// state also ends a working connection. No state check accepts ectEchec, so a failed context
// cannot be started again.
template <class F>
void TContexteSecuriteTLS::Proteger(F&& operation) {
  try {
    operation();
  } catch (...) {
    Abandonner();
    throw;
  }
}

void TContexteSecuriteTLS::ExigerEtat(std::initializer_list<uint8_t> etats) const {
  if (std::find(etats.begin(), etats.end(), FEtat) == etats.end())
    throw Exception(SEtatContexteTLSIncorrect, {static_cast<int>(FEtat)});
}

// Can be called repeatedly: SSL_free ignores a null pointer, and the member is reset after each
// release.
void TContexteSecuriteTLS::SupprimerConnexion() {
  SSL_free(FConnexion);  // frees both memory channels
  FConnexion = nullptr;
}

// Empties the library's outgoing channel into one array. It must run before the connection is
// freed, since the channel goes with it.
QByteArray TContexteSecuriteTLS::ExtraireJeton() {
  if (!FConnexion) return QByteArray();
  BIO* sortie = SSL_get_wbio(FConnexion);
  const size_t enAttente = BIO_ctrl_pending(sortie);
  if (enAttente == 0) return QByteArray();
  QByteArray jeton(static_cast<qsizetype>(enAttente), Qt::Uninitialized);
  const int lus = BIO_read(sortie, jeton.data(), static_cast<int>(enAttente));
  jeton.truncate(std::max(lus, 0));
  return jeton;
}

// Measures the leading part of FEntrant made of whole records. With 60 bytes buffered and a first
// length of 0x00 0x28 (40), position becomes 45; if the next record announces 100 bytes, just 10
// of them are there, so the answer is 45 and the last 15 bytes wait.
qsizetype TContexteSecuriteTLS::LongueurEnregistrementsComplets() const {
  const auto* octets = reinterpret_cast<const uint8_t*>(FEntrant.constData());
  const qsizetype taille = FEntrant.size();
  qsizetype position = 0;
  // A record: type (1 byte), version (2), length (2, big-endian), then its bytes.
  while (taille - position >= 5) {
    const int32_t longueur = (octets[position + 3] << 8) | octets[position + 4];
    // Answering the whole buffer hands the bad record over at once, instead of waiting for bytes
    // that may never come.
    if (longueur > kTailleMaxEnregistrementTLS) return taille;  // the library refuses it
    if (taille - position - 5 < longueur) break;
    position += 5 + longueur;
  }
  return position;
}

void TContexteSecuriteTLS::TransmettreEntrant(qsizetype longueur) {
  if (BIO_write(SSL_get_rbio(FConnexion), FEntrant.constData(), static_cast<int>(longueur)) != longueur) {
    ERR_clear_error();
    throw ExceptionTLS(SEC_E_INTERNAL_ERROR);
  }
  // Removed once the channel has taken them; what stays is the start of an incomplete record.
  FEntrant.remove(0, longueur);
}

void TContexteSecuriteTLS::EtablirFlux() {
  ExigerEtat({ectNegociation});
  // The sizes depend on the negotiated suite, so they are taken when the handshake ends; Envoyer
  // cuts its data by MessageMax.
  FTailles = TaillesDe(FConnexion);
  FEtat = ectEtabli;
}

void TContexteSecuriteTLS::FinFermeture() {
  ExigerEtat({ectFermeture});
  FEtat = ectFerme;
  SupprimerConnexion();
  FEntrant.clear();  // nothing may follow a close
}

// SEC_E_OK ends either a handshake or a close, and the state tells which of the two.
void TContexteSecuriteTLS::FinNegociation() {
  ExigerEtat({ectNegociation, ectFermeture});
  if (FEtat == ectNegociation)
    EtablirFlux();
  else
    FinFermeture();
}

// Starts a handshake, also after an orderly close, with a new connection in place of the old one.
// A client takes its first step at once, which leaves its hello in FSortant; a server has nothing
// to send until bytes arrive.
void TContexteSecuriteTLS::Demarrer() {
  Proteger([this] {
    ExigerEtat({ectInitial, ectFerme});
    FEtat = ectNegociation;
    SupprimerConnexion();
    FConnexion = FIdentification->CreerConnexion();
    if (!FIdentification->EstClient()) return;  // the server waits for the client's hello
    QString detail;
    const int32_t statut = FIdentification->EtapeNegociation(FConnexion, detail);
    const QByteArray jeton = ExtraireJeton();
    if (statut == SEC_E_OK)
      EtablirFlux();
    else if (statut != SEC_I_CONTINUE_NEEDED)
      throw ExceptionTLS(statut, detail);
    FSortant += jeton;
  });
}

bool TContexteSecuriteTLS::AjouterDonneesRecues(const QByteArray& octets) {
  bool resultat = false;
  Proteger([&] {
    FEntrant += octets;
    resultat = Traiter();
  });
  return resultat;
}

bool TContexteSecuriteTLS::Traiter() {
  // Tested before the state because a finished close empties FEntrant: the last Traiter then
  // answers true instead of raising on a state that has no connection.
  if (FEntrant.isEmpty()) return true;
  // Bytes need a connection: in states 0, 4 and 5 there is none.
  ExigerEtat({ectNegociation, ectEtabli, ectFermeture});
  // Both branches call Traiter again after consuming records, so bytes that follow the handshake
  // in the same delivery are deciphered under the new state. The recursion ends when FEntrant is
  // empty or holds no whole record.
  return FEtat == ectEtabli ? DechiffrerRecu() : NegocierRecu();
}

bool TContexteSecuriteTLS::NegocierRecu() {
  const qsizetype complets = LongueurEnregistrementsComplets();
  if (complets == 0) return false;  // incomplete: the bytes wait whole for the rest
  const bool sortantAvant = !FSortant.isEmpty();
  TransmettreEntrant(complets);
  return PoursuivreNegociation(sortantAvant);
}

// Takes one step of the handshake or of the close, and repeats it only after a change of
// credentials. sortantAvant tells whether output was already waiting before the new records were
// handed over.
bool TContexteSecuriteTLS::PoursuivreNegociation(bool sortantAvant) {
  for (;;) {
    QString detail;
    const int32_t statut =
        FEtat == ectFermeture ? EtapeFermeture(detail) : FIdentification->EtapeNegociation(FConnexion, detail);
    // Taken before the status is acted on, because FinFermeture frees the connection together with
    // its outgoing channel.
    const QByteArray jeton = ExtraireJeton();
    switch (statut) {
      case SEC_E_OK:
        FSortant += jeton;
        FinNegociation();
        // Records that came with the end of the handshake wait in the library.
        if (FEtat == ectEtabli && !LireDechiffre()) return true;
        return Traiter();
      case SEC_I_CONTINUE_NEEDED: {
        // False means that the peer must send more: nothing is left in FEntrant and no output was
        // waiting before this step. Otherwise Traiter decides, with true for an empty buffer and
        // false for a partial record.
        const bool resultat = sortantAvant || !FEntrant.isEmpty();
        FSortant += jeton;
        return resultat ? Traiter() : false;
      }
      case SEC_I_CONTEXT_EXPIRED:
        FSortant += jeton;
        FinFermeture();
        return Traiter();
      case SEC_I_INCOMPLETE_CREDENTIALS:
        FSortant += jeton;
        ChangerIdentification();
        continue;  // the same step again, with the new credentials
      default: throw ExceptionTLS(statut, detail);
    }
  }
}

// Replaces the credentials in the middle of a handshake. The new ones adopt the existing
// connection, so the handshake goes on where it stopped; FIdentification changes last, once the
// adoption has succeeded.
void TContexteSecuriteTLS::ChangerIdentification() {
  IPtr<IInfoIdentificationTLS> nouvelle = FIdentification->IdentificationPourCertificatDemande(FConnexion);
  nouvelle->AdopterConnexion(FConnexion);
  FIdentification = nouvelle;
}

// Reads until the peer's own close notification, which the library reports as
// SSL_ERROR_ZERO_RETURN.
int32_t TContexteSecuriteTLS::EtapeFermeture(QString& detail) {
  char tampon[4096];
  for (;;) {
    // SSL_get_error also looks at the thread's error queue, so an old entry would turn a plain
    // wait into a failure.
    ERR_clear_error();
    const int lus = SSL_read(FConnexion, tampon, sizeof tampon);
    if (lus > 0) {
      FRecu.append(tampon, lus);  // data the peer sent before it saw our close
      continue;
    }
    switch (SSL_get_error(FConnexion, lus)) {
      case SSL_ERROR_ZERO_RETURN: return SEC_E_OK;
      case SSL_ERROR_WANT_READ:
      case SSL_ERROR_WANT_WRITE: return SEC_I_CONTINUE_NEEDED;
      default: return StatutEchecTLS(FConnexion, detail);
    }
  }
}

bool TContexteSecuriteTLS::DechiffrerRecu() {
  const qsizetype complets = LongueurEnregistrementsComplets();
  // The record is still partial; its bytes stay in FEntrant for the next delivery.
  if (complets == 0) return false;
  TransmettreEntrant(complets);
  if (!LireDechiffre()) return true;  // the peer closed
  return Traiter();
}

// Moves into FRecu all the clear data that the library can give. False means that the peer closed:
// the connection is gone, but the clear bytes already in FRecu can still be collected.
bool TContexteSecuriteTLS::LireDechiffre() {
  char tampon[kMessageMax];
  for (;;) {
    ERR_clear_error();
    const int lus = SSL_read(FConnexion, tampon, sizeof tampon);
    if (lus > 0) {
      FRecu.append(tampon, lus);
      continue;
    }
    const int erreur = SSL_get_error(FConnexion, lus);
    // The normal way out: the records handed over are used up and the library wants more input.
    if (erreur == SSL_ERROR_WANT_READ || erreur == SSL_ERROR_WANT_WRITE) break;
    if (erreur == SSL_ERROR_ZERO_RETURN) {
      FEtat = ectFerme;
      FEntrant.clear();
      SupprimerConnexion();
      return false;
    }
    if (erreur == SSL_ERROR_WANT_X509_LOOKUP) {
      // A renegotiation that asks for a client certificate.
      ChangerIdentification();
      continue;
    }
    QString detail;
    const int32_t statut = StatutEchecTLS(FConnexion, detail);
    throw ExceptionTLS(statut, detail);
  }
  FSortant += ExtraireJeton();  // what the library answers after the handshake (key updates)
  return true;
}

// Enciphers the data in pieces of at most MessageMax bytes: 40000 bytes go as 16384, 16384 and
// 7232. An empty array writes no record, though the state is still checked.
void TContexteSecuriteTLS::Envoyer(const QByteArray& clair) {
  Proteger([&] {
    ExigerEtat({ectEtabli});
    const qsizetype longueur = clair.size();
    for (qsizetype position = 0; position < longueur; position += FTailles.MessageMax) {
      const int morceau = static_cast<int>(std::min<qsizetype>(FTailles.MessageMax, longueur - position));
      ERR_clear_error();
      // The memory channel grows as needed, so a count other than the whole piece is treated as a
      // failure.
      if (SSL_write(FConnexion, clair.constData() + position, morceau) != morceau) {
        QString detail;
        const int32_t statut = StatutEchecTLS(FConnexion, detail);
        throw ExceptionTLS(statut, detail);
      }
    }
    // Collected once after the last piece, so a failure midway leaves none of this message in
    // FSortant.
    FSortant += ExtraireJeton();
  });
}

// Does nothing before the start, during a close or after the end. During a handshake it raises,
// and Proteger then abandons the connection.
void TContexteSecuriteTLS::Fermer() {
  if (FEtat != ectNegociation && FEtat != ectEtabli) return;
  Proteger([this] {
    ExigerEtat({ectEtabli});  // no shutdown during a handshake
    FEtat = ectFermeture;
    ERR_clear_error();
    const int resultat = SSL_shutdown(FConnexion);
    const QByteArray jeton = ExtraireJeton();
    if (resultat < 0) {
      const int erreur = SSL_get_error(FConnexion, resultat);
      if (erreur != SSL_ERROR_WANT_READ && erreur != SSL_ERROR_WANT_WRITE) {
        QString detail;
        const int32_t statut = StatutEchecTLS(FConnexion, detail);
        throw ExceptionTLS(statut, detail);
      }
    }
    FSortant += jeton;  // our close notification
    // 1 means that the peer's notification had already been received. With 0 the context stays in
    // ectFermeture, and EtapeFermeture finishes the close when that notification arrives.
    if (resultat == 1) FinFermeture();
  });
}

// Drops both directions of enciphered bytes but keeps FRecu, so data deciphered before the failure
// can still be fetched.
void TContexteSecuriteTLS::Abandonner() {
  FEtat = ectEchec;
  SupprimerConnexion();
  FEntrant.clear();
  FSortant.clear();
}

// The exchange leaves the member empty, so each byte is handed out once.
QByteArray TContexteSecuriteTLS::ExtraireDonneesRecues() { return std::exchange(FRecu, QByteArray()); }

QByteArray TContexteSecuriteTLS::ExtraireDonneesAEnvoyer() { return std::exchange(FSortant, QByteArray()); }

// Describes the live connection, for example "TLS 1.3, TLS_AES_128_GCM_SHA256 (0x1301)". It raises
// once the connection is freed, so it must be asked before the close ends. obsolete depends on the
// version alone: true below TLS 1.2 and for an unknown version.
QString TContexteSecuriteTLS::DescriptionConnexion(bool& obsolete) {
  if (!FConnexion) throw ExceptionTLS(SEC_E_INVALID_HANDLE);
  QString texte;
  switch (SSL_version(FConnexion)) {
    case TLS1_VERSION:
      texte = u"TLS 1.0"_qs;
      obsolete = true;
      break;
    case TLS1_1_VERSION:
      texte = u"TLS 1.1"_qs;
      obsolete = true;
      break;
    case TLS1_2_VERSION:
      texte = u"TLS 1.2"_qs;
      obsolete = false;
      break;
    case TLS1_3_VERSION:
      texte = u"TLS 1.3"_qs;
      obsolete = false;
      break;
    default: texte = Format(u"0x%.8x", {static_cast<uint32_t>(SSL_version(FConnexion))}); obsolete = true;
  }
  texte += u", "_qs;
  const SSL_CIPHER* suite = SSL_get_current_cipher(FConnexion);
  const char* nom = suite ? SSL_CIPHER_standard_name(suite) : nullptr;
  if (!nom) {
    texte += SSuiteChiffrementInaccessible.Charger();
    return texte;
  }
  texte += QString::fromLatin1(nom).left(64);
  texte += Format(u" (0x%.4x)", {static_cast<uint32_t>(SSL_CIPHER_get_protocol_id(suite))});
  return texte;
}

IPtr<ICertificat> TContexteSecuriteTLS::CertificatDistant() {
  if (!FConnexion) return nullptr;
  // The get1 form gives a reference of our own, which the new context takes over and frees with
  // its last holder.
  X509* pair = SSL_get1_peer_certificate(FConnexion);
  if (!pair) return nullptr;
  return CertificatDepuisContexte(CreerContexteCertificat(pair), false);
}

IPtr<IContexteSecuriteTLS> CreerContexteSecuriteTLS(const IPtr<IInfoIdentificationTLS>& identification) {
  return IPtr<IContexteSecuriteTLS>(Creer<TContexteSecuriteTLS>(identification.get()));
}

// Carries the output of each context to the other until a pass moves nothing. Both must have been
// started, since bytes given to an unstarted context raise. The bound on passes turns an exchange
// that never settles into an exception instead of an endless loop.
void EchangerTLS(IContexteSecuriteTLS* a, IContexteSecuriteTLS* b) {
  for (int passe = 0; passe < kPassesMaxEchangeTLS; ++passe) {
    bool deplace = false;
    if (const QByteArray octets = a->ExtraireDonneesAEnvoyer(); !octets.isEmpty()) {
      b->AjouterDonneesRecues(octets);
      deplace = true;
    }
    if (const QByteArray octets = b->ExtraireDonneesAEnvoyer(); !octets.isEmpty()) {
      a->AjouterDonneesRecues(octets);
      deplace = true;
    }
    if (!deplace) return;
  }
  throw ExceptionTLS(SEC_E_INTERNAL_ERROR);
}

}  // namespace orvane
