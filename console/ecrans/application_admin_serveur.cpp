#include "console/ecrans/application_admin_serveur.h"

#include "application/gestion_skin.h"
#include "console/admin_serveur_journal_evenement.h"
#include "console/declarations_classes_console.h"
#include "console/options_dynamiques/ecrans/editeur_options_liste.h"
#include "ui/drawing/police_icones.h"
#include "ui/forms/attente_application_vcl.h"
#include "ui/forms/gestion_message_simple_skin.h"

#include <QTextStream>

#include <cstdio>
#include <utility>

namespace orvane {

TApplicationAdminServeur::TApplicationAdminServeur(IInformationApplication* identite,
                                                   std::vector<uint16_t> portsInterdits)
    : TApplicationCommuneGraphique(identite, nullptr, false), FPortsInterdits(std::move(portsInterdits)) {}

void TApplicationAdminServeur::Initialiser() {
  TApplicationCommuneGraphique::Initialiser();
  AjouterExtension(IEditeurOptionsDynamiques::IID, IPtr<IEditeurOptionsDynamiques>(Creer<TEditeurOptionsListe>()));
  DeclarerClassesConsole();
}

void TApplicationAdminServeur::Finaliser() {
  SupprimerExtension(IEditeurOptionsDynamiques::IID);
  TApplicationCommuneGraphique::Finaliser();
}

void TApplicationAdminServeur::Demarrer() {
  TApplicationCommuneGraphique::Demarrer();
  QTextStream(stdout) << SConsoleDemarree.Charger() << Qt::endl;
  Terminer();
}

IPtr<IAttente> TApplicationAdminServeur::CreerAttente() { return Creer<TAttenteApplicationVcl>(); }

bool TApplicationAdminServeur::ChargerPoliceIcones() { return orvane::ChargerPoliceIcones(); }

IPtr<IGestionMessageSimple> TApplicationAdminServeur::CreerGestionMessageSimple() {
  return Creer<TGestionMessageSimpleSkin>(1);
}

IPtr<IGestionSkin> TApplicationAdminServeur::CreerGestionSkin(TGestionnaireInvocateursMultiples* gestionnaire) {
  return Creer<TGestionSkin>(gestionnaire);
}

IPtr<IAdminJournalEvenement> TApplicationAdminServeur::CreerJournalOperations(IDossierSpecial* dossiers) {
  return Creer<TAdminServeurJournalEvenement>(dossiers);
}

}  // namespace orvane
