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
  // Registers the file nomFichier of the folder emplacement under
  // identifiant; callers pass two empty texts, False and True for the rest.
  virtual void EnregistrerFichier(const TGUID& identifiant, const QString& nomFichier, const QString& emplacement,
                                  const QString& valeur1, const QString& valeur2, bool option1, bool option2) = 0;
  virtual void OublierFichier(const TGUID& identifiant) = 0;
  // The file's source address.
  virtual void AffecterAdresse(const TGUID& identifiant, const QString& url) = 0;
  // Its source addresses; none for an empty list.
  virtual void AffecterAdresses(const TGUID& identifiant, const QStringList& urls) = 0;
  // The local path of its copy; empty when it has none.
  virtual QString GetCheminFichier(const TGUID& identifiant) = 0;
  // Asks for an update now.
  virtual void MettreAJourFichier(const TGUID& identifiant) = 0;
  virtual void Abonner(INotifMiseAJourFichier* abonne) = 0;
  virtual void Desabonner(INotifMiseAJourFichier* abonne) = 0;
};

}  // namespace orvane
