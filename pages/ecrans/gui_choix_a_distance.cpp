/*
 * Runs the remote file and folder choosers by opening one modal dialog on the server's file
 * system. Each public choice prepares a starting path and a default title, then goes through
 * Choisir, which fills the dialog, runs it and hands back a path only when the user validates. The
 * file choosers complete the extension afterwards, while the folder chooser returns the path as it
 * is. FFichiers carries the proxy, multicast, target and wait that every dialog is prepared with,
 * so a target set through DefinirCible applies to the dialogs opened after it.
 */
#include "pages/ecrans/gui_choix_a_distance.h"

#include "console/creations_services_console.h"
#include "foundation/systeme/chemins.h"
#include "pages/ecrans/fiche_choix_repertoire_ou_fichier_a_distance.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QPushButton>

namespace orvane {

TGUIChoixADistance::TGUIChoixADistance(IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast,
                                       IAttente* attente)
    : TObjetInterfacable(true), FFichiers(proxy, multicast, attente) {}

bool TGUIChoixADistance::GetInterface(const TGUID& iid, void** objet) {
  // A derived chooser tests its own interface first and then comes here. For example, a file
  // chooser asked for IGUISystemeFichiersADistance fails its own test and is answered by this
  // line.
  return RepondreInterfaces<IGUISystemeFichiersADistance>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Writes choisi only on OK, so callers can pass a local string and leave their own result alone on
// a cancel.
bool TGUIChoixADistance::Choisir(const QString& caption, const QString& libelleBouton, const QString& cheminInitial,
                                 const TypeDefinitionsFiltre& filtres, bool modeEnregistrement, bool fichiersCaches,
                                 QString& choisi) {
  TFicheChoixRepertoireOuFichierADistance fiche(FicheParentePourDialogue());
  fiche.setWindowTitle(caption);
  // An empty label keeps the text the dialog gave its button.
  if (!libelleBouton.isEmpty()) fiche.BtnValider()->setText(libelleBouton);
  fiche.Preparer(FFichiers.Proxy(), FFichiers.Multicast(), cheminInitial, filtres, FFichiers.Cible(),
                 modeEnregistrement, fichiersCaches, FFichiers.Attente());
  if (fiche.ExecuterModal() != kResultatOk) return false;
  choisi = fiche.CheminChoisi();
  return true;
}

// --- TGUIChoixFichierADistance

bool TGUIChoixFichierADistance::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGUIChoixFichier>(this, iid, objet) || TGUIChoixADistance::GetInterface(iid, objet);
}

bool TGUIChoixFichierADistance::ChoisirFichier(QString& nomFichier, bool /*developperUNC*/, const QString& titre,
                                               const QString& libelleBouton, const QString& repertoireInitial,
                                               const QString& extension, const TypeDefinitionsFiltre& filtres,
                                               bool fichiersCaches) {
  // Done before the dialog because the joined path is also its starting point; nomFichier
  // therefore changes even if the call returns false.
  nomFichier = CheminInitialChoixADistance(repertoireInitial, nomFichier);
  QString choisi;
  if (!Choisir(titre.isEmpty() ? SVeuillezSelectionnerFichier.Charger() : titre, libelleBouton, nomFichier, filtres,
               false, fichiersCaches, choisi))
    return false;
  // The extension is completed only after validation, with the opening rule here and the saving
  // rule in ChoisirFichierPourSauvegarde. The two are separate functions, so a change to one does
  // not reach the other.
  nomFichier = CompleterExtensionOuverture(choisi, extension);
  return true;
}

// Follows the same steps as ChoisirFichier, but passes true for modeEnregistrement and a fixed
// false for fichiersCaches, since its interface has no parameter for hidden files.
bool TGUIChoixFichierADistance::ChoisirFichierPourSauvegarde(QString& nomFichier, bool /*developperUNC*/,
                                                             const QString& titre, const QString& libelleBouton,
                                                             const QString& repertoireInitial, const QString& extension,
                                                             const TypeDefinitionsFiltre& filtres) {
  nomFichier = CheminInitialChoixADistance(repertoireInitial, nomFichier);
  QString choisi;
  if (!Choisir(titre.isEmpty() ? SVeuillezSelectionnerFichier.Charger() : titre, libelleBouton, nomFichier, filtres,
               true, false, choisi))
    return false;
  nomFichier = CompleterExtensionSauvegarde(choisi, extension);
  return true;
}

// --- TGUIChoixRepertoireADistance

bool TGUIChoixRepertoireADistance::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGUIChoixRepertoire>(this, iid, objet) || TGUIChoixADistance::GetInterface(iid, objet);
}

// The current value of repertoire is the starting path. Unlike the file choosers, it is left
// unchanged on a cancel, because only the final assignment writes to it. No filter is passed and
// no extension is completed.
bool TGUIChoixRepertoireADistance::ChoisirRepertoire(QString& repertoire, bool /*developperUNC*/, const QString& titre,
                                                     const QString& libelleBouton) {
  QString choisi;
  if (!Choisir(titre.isEmpty() ? SVeuillezSelectionnerRepertoire.Charger() : titre, libelleBouton, repertoire,
               TypeDefinitionsFiltre{}, false, false, choisi))
    return false;
  repertoire = choisi;
  return true;
}

// Uses the dialog for browsing only, so it prepares it directly instead of going through Choisir.
// The Windows path form is named explicitly, which keeps the separator independent of the machine
// the console runs on.
void TGUIChoixRepertoireADistance::OuvrirExplorateur(const QString& repertoire) {
  TFicheChoixRepertoireOuFichierADistance fiche(FicheParentePourDialogue());
  fiche.setWindowTitle(SExplorateurDeFichiers.Charger());
  // With this button hidden, the cancel button is the one left to close the window, hence its new
  // text below.
  fiche.BtnValider()->hide();
  fiche.BtnAnnuler()->setText(SBoutonFermerExplorateur.Charger());
  // With its trailing backslash, the folder's own files are listed.
  fiche.Preparer(FFichiers.Proxy(), FFichiers.Multicast(),
                 TPath::AvecSeparateurFinal(repertoire, TypeFormeChemin::Windows),
                 TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(QString(), u".*"_qs)}, false),
                 FFichiers.Cible(), false, false, FFichiers.Attente());
  // The result is ignored: nothing is chosen here, and the dialog is destroyed on return.
  fiche.ExecuterModal();
}

// Stores makers, not choosers: each call creates a new object owned by the returned reference.
// They leave out the wait argument, so its null default applies.
void InstallerCreationsChoixADistance(TypeCreationsServicesConsole& creations) {
  creations.ChoixFichierADistance = [](IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast) {
    return IPtr<IGUIChoixFichier>(Creer<TGUIChoixFichierADistance>(proxy, multicast));
  };
  creations.ChoixRepertoireADistance = [](IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast) {
    return IPtr<IGUIChoixRepertoire>(Creer<TGUIChoixRepertoireADistance>(proxy, multicast));
  };
}

}  // namespace orvane
