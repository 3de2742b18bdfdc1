/*
 * Builds the test server's entry in the console's server list, adds it, takes it out and tells
 * listening consoles of the start. Everything begins with one console identity: the list's path,
 * its lock name, the version given to the file access and the announcement pipe are all derived
 * from it, so writer and console agree on them. An entry is built first from the scenario and the
 * running program, then written or removed through a callback that receives the XML root. The
 * identifier ties the steps together: the one written must be the one later passed for removal.
 */
#include "testing/serveur_essai/declaration_serveur_essai.h"

#include "application/identite/dossiers_donnees.h"
#include "application/identite/information_application_programme.h"
#include "console/distance/gestion_signalement_serveurs_administrables.h"
#include "console/distance/persistance_infos_serveurs_administres.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/fabrique_guid.h"
#include "serialisation/xml/utilitaires_xml.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/options_serveur_essai.h"

#include <QCoreApplication>

namespace orvane::test {

namespace {

// The console of this build, whose list the server writes.
IPtr<IInformationApplication> IdentiteConsole() {
  return Creer<TInformationApplication>(TexteProduitOrvane(POV_VELMO), POV_VELMO, GAI_AdminServeurDonnees,
                                        InfosVersionExecutable(), win64, FRANCE, SEN_Aucune);
}

// Element names are UTF-16 constants, so each one is converted here before it reaches the XML
// helpers.
void AjouterTexte(const TNoeudDom& parent, const char16_t* nom, const QString& texte) {
  TXMLUtils::AjouterNoeudTexte(parent, QString::fromUtf16(nom), texte);
}

// The element below the parent, made when missing.
TNoeudDom Fils(const TNoeudDom& parent, const char16_t* nom) {
  // A found node is reused, so a second entry joins the existing servers element instead of
  // opening another one beside it.
  TNoeudDom fils;
  if (parent.selectSingleNode(QString::fromUtf16(nom), fils) && fils) return fils;
  return TXMLUtils::AjouterNoeudFils(parent, QString::fromUtf16(nom));
}

// Adding and removing both pass through here, so they use the same file and the same lock name.
// The callback works on the root while AccederFichier has the file in hand, and its boolean goes
// back to AccederFichier.
bool Acceder(const std::function<bool(const TNoeudDom& racine)>& f) {
  const IPtr<IInformationApplication> identite = IdentiteConsole();
  const IPtr<IDossierSpecial> dossiers = Creer<TDossierSpecial>(identite.get(), nullptr, nullptr);
  const QString composant = identite->DossierGenre();
  return TPersistanceInfosServeursAdministres::AccederFichier(
      TPersistanceInfosServeursAdministres::CheminFichier(dossiers.get(), composant),
      TPersistanceInfosServeursAdministres::NomVerrouListe(identite.get(), composant),
      identite->Version().EnChaine(u"."_qs), f);
}

}  // namespace

// The C++ escapes halve: identifier "abc" gives \\.\pipe\Orvane\ServeurEssai\abc.
QString NomTubeDeclarationEssai(const QString& identifiant) {
  return u"\\\\.\\pipe\\Orvane\\ServeurEssai\\"_qs + identifiant;
}

// Without a scenario identifier each call gives a different GUID. Call it once and keep the value
// for the pipe name, the entry and the removal, otherwise the entry can't be found again.
QString IdentifiantDeclarationEssai(const TDeclarationScenarioEssai& scenario) {
  return scenario.identifiant.isEmpty() ? TOvFactoryGUID::CreateGUID() : scenario.identifiant;
}

// Each empty field falls back on its own: a scenario that sets only the version still gets the
// default name, platform and country. The description has no fallback and stays empty.
TDeclarationServeurEssai DeclarationServeurEssai(const TDeclarationScenarioEssai& scenario, const QString& identifiant,
                                                 const QString& nomTube) {
  TDeclarationServeurEssai d;
  d.nomTube = nomTube;
  d.nom = scenario.nom.isEmpty() ? QString::fromUtf16(kNomServeurDeclareEssai) : scenario.nom;
  d.descriptif = scenario.descriptif;
  d.identifiant = identifiant;
  d.chemin = QCoreApplication::applicationFilePath();
  d.version = scenario.version.isEmpty() ? InfosVersionExecutable().EnChaine(u"."_qs) : scenario.version;
  d.plateforme = scenario.plateforme.isEmpty() ? NomPlateformeListe(win64) : scenario.plateforme;
  d.pays = scenario.pays.isEmpty() ? NomPaysDistributionListe(FRANCE) : scenario.pays;
  return d;
}

QString FichierListeServeursEssai() {
  const IPtr<IInformationApplication> identite = IdentiteConsole();
  const IPtr<IDossierSpecial> dossiers = Creer<TDossierSpecial>(identite.get(), nullptr, nullptr);
  return TPersistanceInfosServeursAdministres::CheminFichier(dossiers.get(), identite->DossierGenre());
}

bool DeclarerServeurEssai(const TDeclarationServeurEssai& d) {
  return Acceder([&d](const TNoeudDom& racine) {
    // Each call takes out one match, so the loop runs until none is left. Removal and addition
    // share a single access, which is how an entry is replaced without a duplicate.
    while (RetirerServeurListe(racine, d.identifiant)) {
    }
    const TNoeudDom serveur =
        TXMLUtils::AjouterNoeudFils(Fils(racine, kElementServeursListe), QString::fromUtf16(kElementServeurListe));
    AjouterTexte(serveur, kElementNomTubeNomme, d.nomTube);
    AjouterTexte(serveur, kElementNomServeur, d.nom);
    AjouterTexte(serveur, kElementDescriptif, d.descriptif);
    AjouterTexte(serveur, kElementIdentifiantServiceWindows, d.identifiant);
    AjouterTexte(serveur, kElementCheminCompletExe, d.chemin);
    const TNoeudDom version = TXMLUtils::AjouterNoeudFils(serveur, QString::fromUtf16(kElementVersion));
    for (const QString& numero : d.version.split(u'.')) AjouterTexte(version, kElementNumeroVersion, numero);
    AjouterTexte(serveur, kElementPlateforme, d.plateforme);
    AjouterTexte(serveur, kElementPaysDistribution, d.pays);
    // The same identifier is written twice, here and as the Windows service identifier above.
    AjouterTexte(serveur, kElementGuidServeur, d.identifiant);
    return true;
  });
}

bool RetirerServeurEssai(const QString& identifiant) {
  return Acceder([&identifiant](const TNoeudDom& racine) {
    // Stays false when no entry had this identifier, which tells the file access that the callback
    // changed nothing.
    bool retire = false;
    while (RetirerServeurListe(racine, identifiant)) retire = true;
    return retire;
  });
}

// The client lives only for this call, so the announcement keeps no connection open. The pipe name
// comes from the console's identity, not from the server's own pipe.
bool SignalerDemarrageServeurEssai(IAttente* attente, QString& raison) {
  const IPtr<IInformationApplication> console = IdentiteConsole();
  TClientServeurEssai client(attente);
  if (!client.Connecter(NomTubeDeclaration(NomBaseTubesSignalement(console.get())), kProtocoleFluxEssai, raison))
    return false;
  try {
    client.ProxyLocal<IServiceSignalerServeurAdministrable>()->SignalerDemarrageServeur();
  } catch (const Exception& e) {
    // An exception raised by the remote call ends here as false, with its message as the reason.
    raison = e.Message();
    return false;
  }
  return true;
}

}  // namespace orvane::test
