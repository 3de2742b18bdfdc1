// The manager of local files kept up to date from addresses, as the SAML 2
// and WS-Federation parameter sets use it when one is given to them: a
// file registered under an identifier, its source addresses, its local
// copy, an update asked now, and subscribers told of each check
// (INotifMiseAJourFichier). The console holds the interface only: no class
// of it implements one, so parameter sets made here have none.
#pragma once

#include "delegation/notif_mise_a_jour_fichier_contrat.h"
#include "foundation/base/guid.h"
#include "foundation/base/interface.h"

#include <QString>
#include <QStringList>

namespace orvane {

// The console's own identity: the interface never crosses the link. The
// manager's sixth operation, which no part of the console calls, is not
// declared.
class IGestionnaireMiseAjourFichiers : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionnaireMiseAjourFichiers, IInterface, "{EFBED390-391F-4458-B748-B3A0D29BB2A9}")
  // Registers the file ANomFichier of the folder AEmplacement under
  // AIdentifiant; callers pass two empty texts, False and True for the rest.
  virtual void EnregistrerFichier(const TGUID& AIdentifiant, const QString& ANomFichier, const QString& AEmplacement,
                                  const QString& AValeur1, const QString& AValeur2, bool AOption1, bool AOption2) = 0;
  virtual void OublierFichier(const TGUID& AIdentifiant) = 0;
  // The file's source address.
  virtual void AffecterAdresse(const TGUID& AIdentifiant, const QString& AUrl) = 0;
  // Its source addresses; none for an empty list.
  virtual void AffecterAdresses(const TGUID& AIdentifiant, const QStringList& AUrls) = 0;
  // The local path of its copy; empty when it has none.
  virtual QString GetCheminFichier(const TGUID& AIdentifiant) = 0;
  // Asks for an update now.
  virtual void MettreAJourFichier(const TGUID& AIdentifiant) = 0;
  virtual void Abonner(INotifMiseAJourFichier* AAbonne) = 0;
  virtual void Desabonner(INotifMiseAJourFichier* AAbonne) = 0;
};

}  // namespace orvane
