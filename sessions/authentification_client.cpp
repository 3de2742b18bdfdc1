/*
 * Derives the keys of a client login, packs and unpacks the encrypted answer, and loads the key
 * file of the silent login. AleaClair gives the salt for EmpreinteMotDePasse, whose digest goes
 * with the login into TexteCleAuthentification; an AES cipher made from that text then opens the
 * answer in LireReponseAuthentification. An answer that does not open is treated as coming from a
 * server that is not authentic. Texts and bytes that hold secrets on the way are overwritten
 * before they are let go.
 */
#include "sessions/authentification_client.h"

#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/exceptions.h"
#include "foundation/crypto/chiffreur_symetrique.h"
#include "foundation/crypto/chiffreurs_liaison.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"
#include "foundation/text/normalisation.h"
#include "platform/dossiers/dossier_systeme.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/utilisateur.h"

#include <cerrno>
#include <cstring>

namespace orvane {

OV_TEXTE_RESSOURCE(SCleLoginSilencieuxLien, "lien symbolique refusé");
OV_TEXTE_RESSOURCE(SCleLoginSilencieuxPasFichier, "pas un fichier ordinaire");
OV_TEXTE_RESSOURCE(SCleLoginSilencieuxProprietaire, "n'appartient pas à root");
OV_TEXTE_RESSOURCE(SCleLoginSilencieuxTaille, "taille incorrecte");

namespace {

// Ignores both case and non-spacing marks such as accents. Identification uses this for each
// login, while TexteCleAuthentification follows the options its caller gives.
constexpr TCompareOptions kOptionsRepliees = TCompareOptions(coIgnoreCase | coIgnoreNonSpace);

QString Normaliser(QStringView texte, TCompareOptions options) {
  return NormaliserPourRecherche(texte, options, false);
}

}  // namespace

// A shared text is only let go: writing would copy it first.
void EffacerTexte(QString& texte) {
  if (!texte.isEmpty() && texte.isDetached()) {
    // The length is in bytes: a QChar takes two, so 8 characters need 16 bytes cleared.
    std::memset(static_cast<void*>(texte.data()), 0, sizeof(QChar) * static_cast<size_t>(texte.size()));
  }
  texte.clear();
}

void EffacerOctets(QByteArray& octets) {
  if (!octets.isEmpty() && octets.isDetached()) std::memset(octets.data(), 0, static_cast<size_t>(octets.size()));
  octets.clear();
}

QString TexteCleIdentification(QStringView login) {
  QString normalise = Normaliser(login, kOptionsRepliees);
  QString texte;
  texte.reserve(normalise.size() + 2);
  texte.append(QChar(kDelimiteurTexteCle)).append(normalise).append(QChar(kDelimiteurTexteCle));
  EffacerTexte(normalise);
  return texte;
}

QString TexteCleAuthentification(QStringView login, TCompareOptions optionsLogin, QStringView empreinte) {
  QString normalise = Normaliser(login, optionsLogin);
  QString texte;
  // Room for the two delimiters and the separator: a login of 5 characters and a digest of 64 need
  // 72. Reserving it all keeps the appends from moving the text and leaving a copy of the digest
  // in freed memory.
  texte.reserve(normalise.size() + empreinte.size() + 3);
  texte.append(QChar(kDelimiteurTexteCle))
      .append(normalise)
      .append(QChar(kSeparateurTexteCle))
      .append(empreinte)
      .append(QChar(kDelimiteurTexteCle));
  EffacerTexte(normalise);
  return texte;
}

QString EmpreinteMotDePasse(QStringView aleaClair, QStringView motDePasse, TCompareOptions optionsMotDePasse) {
  QString replie;
  // Any option at all folds the password with the full kOptionsRepliees; the options passed only
  // decide whether to fold, not how. Without options the password is hashed exactly as typed.
  if (optionsMotDePasse) replie = Normaliser(motDePasse, kOptionsRepliees);
  QByteArray octets = aleaClair.toUtf8();
  QByteArray mot = optionsMotDePasse ? replie.toUtf8() : motDePasse.toUtf8();
  // The salt comes first, then the password. The order is part of the result: swapping them
  // changes the digest and the key text built from it.
  octets.append(mot);
  TypeEmpreinteSha256 empreinte = EmpreinteSha256DeOctets(octets);
  QString hexa = EmpreinteSha256EnHexa(empreinte);
  EffacerOctets(octets);
  EffacerOctets(mot);
  EffacerTexte(replie);
  std::memset(empreinte.data(), 0, empreinte.size());
  return hexa;
}

QString AleaClair(const TypeReponseIdentificationUtilisateur& reponse) {
  // The salt travels as the hexadecimal form of an encrypted value and has to be decrypted before
  // it is hashed with the password.
  return TypeMotDePasseChiffre::CreateHexa(reponse.AleaPourEmpreinteMotDePasse).EnClair();
}

QByteArray ChiffrerAvecTexteCle(QStringView texteCle, const QByteArray& donnees) {
  return CreerChiffreurAESDepuisTexte(texteCle)->Chiffrer(donnees);
}

bool TenterDechiffrerAvecTexteCle(QStringView texteCle, const QByteArray& donnees, QByteArray& resultat) {
  return CreerChiffreurAESDepuisTexte(texteCle)->TenterDechiffrer(donnees, resultat);
}

QByteArray OctetsReponseAuthentification(const TypeReponseAuthentificationASUtilisateur& reponse) {
  QByteArray octets;
  octets.reserve(5 + static_cast<qsizetype>(reponse.SecretChiffrement.size()));
  // Lowest byte first, whatever the machine: 0x01020304 is written 04 03 02 01. One flag byte
  // follows, then the secret up to the end without a length, hence the 5 bytes reserved besides
  // the secret.
  for (int i = 0; i < 4; ++i) octets.append(static_cast<char>((reponse.IdentUtilisateur >> (8 * i)) & 0xFF));
  octets.append(reponse.NecessiteCreationSuperAdministrateur ? '\1' : '\0');
  octets.append(reinterpret_cast<const char*>(reponse.SecretChiffrement.data()),
                static_cast<qsizetype>(reponse.SecretChiffrement.size()));
  return octets;
}

bool TenterLireOctetsReponseAuthentification(const QByteArray& octets,
                                             TypeReponseAuthentificationASUtilisateur& reponse) {
  // Four bytes of identifier and one flag are the minimum; exactly 5 bytes is accepted and gives
  // an empty secret.
  if (octets.size() < 5) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(octets.constData());
  // Each byte is widened to uint32_t before its shift: a top byte of 0x80 or more shifted by 24 as
  // a signed int would reach the sign bit.
  reponse.IdentUtilisateur = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                             (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  reponse.NecessiteCreationSuperAdministrateur = p[4] != 0;
  reponse.SecretChiffrement.assign(p + 5, p + octets.size());
  return true;
}

TypeReponseAuthentificationASUtilisateur LireReponseAuthentification(QStringView texteCle, const QByteArray& chiffre) {
  // The temporary cipher lives until the end of this full expression, so the raw pointer stays
  // valid during the call.
  return LireReponseAuthentification(CreerChiffreurAESDepuisTexte(texteCle).get(), chiffre);
}

TypeReponseAuthentificationASUtilisateur LireReponseAuthentification(IChiffreur* cle, const QByteArray& chiffre) {
  TypeReponseAuthentificationASUtilisateur reponse;
  QByteArray clair;
  // A null cipher, a failed decryption and a plain text that is too short all end in the same
  // exception. The plain bytes are wiped before the throw, so the failing path clears them too.
  const bool lu =
      cle && cle->TenterDechiffrer(chiffre, clair) && TenterLireOctetsReponseAuthentification(clair, reponse);
  EffacerOctets(clair);
  if (!lu) throw Exception(SServeurNonAuthentique);
  return reponse;
}

QString CheminCleLoginSilencieux() {
  return plateforme::DossierSystemeMachine() + u'/' + QString::fromUtf16(kFichierCleLoginSilencieux);
}

IPtr<IChiffreur> ChiffreurLoginSilencieux(QString* raison) {
  const QString chemin = CheminCleLoginSilencieux();
  // Each refusal goes through here: it records the path and the cause if the caller asked for
  // them, and returns a null cipher, which the caller has to test for.
  const auto refuser = [&](const QString& pourquoi) {
    if (raison) *raison = chemin + u" : "_qs + pourquoi;
    return IPtr<IChiffreur>();
  };
  int brut = -1;
  if (!plateforme::OuvrirFichierRegulier(chemin, false, brut)) {
    const int erreur = errno;
    // ELOOP is what open reports for a symbolic link it was told not to follow.
    if (erreur == ELOOP) return refuser(SCleLoginSilencieuxLien.Charger());
    if (erreur == EINVAL || erreur == EISDIR) return refuser(SCleLoginSilencieuxPasFichier.Charger());
    return refuser(TexteSysteme(erreur));
  }
  const plateforme::TypeHandleSysteme fichier(brut);
  plateforme::TypeAttributsFichier attributs;
  // Owner, size and content are taken from the open descriptor, not from the path, so another file
  // put under the same name meanwhile cannot pass for the one that was checked.
  if (!plateforme::LireAttributsDescripteur(fichier.Get(), attributs)) return refuser(TexteSysteme(errno));
  // Root or the account this process runs as may own the file; any other owner is refused.
  if (attributs.proprietaire != 0 && attributs.proprietaire != plateforme::UtilisateurEffectif())
    return refuser(SCleLoginSilencieuxProprietaire.Charger());
  if (attributs.taille != static_cast<uint64_t>(kTailleCleLoginSilencieux))
    return refuser(SCleLoginSilencieuxTaille.Charger());
  // Bounded to the key's size whatever the file does meanwhile.
  QByteArray cle;
  if (!plateforme::LireDescripteurBorne(fichier.Get(), kTailleCleLoginSilencieux, cle)) {
    const int erreur = errno;
    return refuser(erreur == EFBIG ? SCleLoginSilencieuxTaille.Charger() : TexteSysteme(erreur));
  }
  // A file that shrank after the size test can give fewer bytes than the key needs; what was read
  // is wiped before refusing.
  if (cle.size() != kTailleCleLoginSilencieux) {
    EffacerOctets(cle);
    return refuser(SCleLoginSilencieuxTaille.Charger());
  }
  IPtr<IChiffreur> chiffreur = CreerChiffreurAES(cle);
  // If the cipher shares these bytes, EffacerOctets sees them as not detached and only lets go, so
  // the wipe cannot damage the cipher's key.
  EffacerOctets(cle);
  return chiffreur;
}

}  // namespace orvane
