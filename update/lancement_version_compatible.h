// The start of a compatible version that the update service names (an
// installed one, or one it has just installed): the path is started only
// when it is absolute and canonical, a regular file inside the running
// program's installation folder, that folder and the file owned by root and
// writable by nobody else, and when its detached signature ("<file>.sig",
// RSA PKCS #1 v1.5 over SHA-256) verifies with the maker's update
// certificate. The path comes from a service that passed the pipe's account
// check (update/client_bas_niveau_svc_maj.h).
//
//   TLancementVersionCompatible lancement;                 // the program's own folder and certificate
//   const QString refus = lancement.Verifier(chemin);      // empty when it may start
//   lancement.Lancer(chemin);                              // checks, then starts; raises the refusal
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QByteArray>
#include <QString>

namespace orvane {

OV_TEXTE_RESSOURCE(SLancementCheminNonAbsolu, "Le programme %s n'est pas lancé : son chemin n'est pas absolu.");
OV_TEXTE_RESSOURCE(SLancementCheminNonCanonique,
                   "Le programme %s n'est pas lancé : son chemin passe par un lien ou n'est pas canonique.");
OV_TEXTE_RESSOURCE(SLancementHorsDossierInstallation,
                   "Le programme %s n'est pas lancé : il n'est pas dans le dossier d'installation %s.");
OV_TEXTE_RESSOURCE(SLancementDossierNonProtege,
                   "Le programme %s n'est pas lancé : le dossier d'installation %s n'appartient pas à root ou "
                   "d'autres comptes peuvent y écrire.");
OV_TEXTE_RESSOURCE(SLancementFichierIllisible,
                   "Le programme %s n'est pas lancé : ce n'est pas un fichier ordinaire lisible (%s).");
OV_TEXTE_RESSOURCE(SLancementProprietaire, "Le programme %s n'est pas lancé : il n'appartient pas à root.");
OV_TEXTE_RESSOURCE(SLancementModifiable,
                   "Le programme %s n'est pas lancé : d'autres comptes que root peuvent le modifier.");
OV_TEXTE_RESSOURCE(SLancementSansSignature, "Le programme %s n'est pas lancé : sa signature %s est absente.");
OV_TEXTE_RESSOURCE(SLancementSignatureInvalide,
                   "Le programme %s n'est pas lancé : sa signature ne vérifie pas avec la clé des mises à jour.");
OV_TEXTE_RESSOURCE(SLancementCleIllisible, "Le programme %s n'est pas lancé : la clé des mises à jour est illisible.");

// The machine's setting that replaces the maker's update certificate
// (PEM), in the machine's registry, which root alone writes.
inline constexpr char16_t kCleRegistreMiseAJour[] = u"Software\\Orvane\\MiseAJour";
inline constexpr char16_t kValeurCertificatMiseAJour[] = u"CertificatSignature";

// The maker's update certificate (PEM), the setting's default.
QByteArray CertificatMiseAJourEditeur();
// The setting, or the maker's certificate when it holds none.
QByteArray CertificatMiseAJour();

class TLancementVersionCompatible {
 public:
  // The running program's folder and the certificate of the setting.
  TLancementVersionCompatible();
  TLancementVersionCompatible(QString dossierInstallation, QByteArray certificatPem);

  // Empty when the path may start; otherwise the text of the failed check.
  QString Verifier(const QString& chemin) const;
  // Verifies, then starts the program in its folder, without parameters.
  // Raises the refusal's text, or the launch's failure.
  void Lancer(const QString& chemin) const;

 private:
  QString FDossierInstallation;
  QByteArray FCertificatPem;
};

}  // namespace orvane
