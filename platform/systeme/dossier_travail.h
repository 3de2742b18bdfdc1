// A private working folder of the account: a new folder made by mkdtemp
// (a name nobody holds, mode 0700) in a folder of the account, opened once
// without following a link and checked then (a folder of this account,
// mode 0700). Everything later done in it — creating, listing, reading,
// writing and deleting — starts from that descriptor (openat, mkdirat,
// unlinkat, never a link followed: dossier_confine.h), so that a link
// swapped in anywhere, by whoever can reach the folder's path, is refused
// or removed as a link and never leads outside. The path is only a name
// to show.
//
//   TDossierTravail dossier;
//   if (!dossier.Creer(DossierTemporaire(), u"Orvane-SAV-"_qs)) ... errno
//   QString sous;
//   dossier.CreerDossierUnique(u"base-"_qs, sous);
//   dossier.Contenu().Ecrire({sous, u"copie.zip"_qs}, octets);
//   dossier.Supprimer();                 // also when it goes
//
// Like every call of the platform layer these report failure as a system
// call does: false, with the code left in errno. One thread at a time.
#pragma once

#include "platform/systeme/dossier_confine.h"
#include "platform/systeme/handle_systeme.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvane::plateforme {

class TDossierTravail {
 public:
  TDossierTravail() = default;
  // Supprimer.
  ~TDossierTravail();
  TDossierTravail(const TDossierTravail&) = delete;
  TDossierTravail& operator=(const TDossierTravail&) = delete;

  // Makes parent/<prefixe>XXXXXX and keeps it; a folder held before is
  // deleted first. The parent's own path may hold links.
  bool Creer(const QString& parent, const QString& prefixe);
  bool EstOuvert() const { return FContenu.EstOuvert(); }
  // The path it was made at; empty when none is held.
  const QString& Chemin() const { return FChemin; }
  // What lies in it, reached from its descriptor (EBADF when none is held).
  const TDossierConfine& Contenu() const { return FContenu; }

  // A new sub-folder <prefixe>XXXXXX of the folder (mode 0700); its name.
  bool CreerDossierUnique(const QString& prefixe, QString& nom) const;
  // Deletes everything in it, then the folder itself when its name still
  // holds that very folder. Nothing when none is held.
  bool Supprimer();

 private:
  TypeHandleSysteme FParent;
  TDossierConfine FContenu;
  QByteArray FNom;
  QString FChemin;
  uint64_t FPeripherique = 0;
  uint64_t FInode = 0;
};

}  // namespace orvane::plateforme
