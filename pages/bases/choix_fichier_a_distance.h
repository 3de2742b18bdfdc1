// What the remote file and folder choosers do without a window: the path
// that their dialog opens on and the extension given to a chosen name, the
// file operations that they send to the server (TFichiersChoixADistance),
// and the checks of their dialog's "Sélectionner" button
// (ValiderChoixADistance). Every path is the server's Windows-form text,
// joined and checked with the server's rules (TPath in its Windows form),
// never with this machine's path functions. The choosers and their dialog
// are in pages/ecrans/gui_choix_a_distance.h.
//
//   TFichiersChoixADistance f(proxy, multicast);
//   f.DefinirCible(cible);
//   if (f.FichierAccessible(u"C:\\Sauv\\a.sauv"_qs, false)) f.LireFichier(u"C:\\Sauv\\a.sauv"_qs, contenu);
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "pages/bases/attente_systeme_fichier_distance.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SVeuillezSelectionnerFichier, "Veuillez sélectionner un fichier");
OV_TEXTE_RESSOURCE(SVeuillezSelectionnerRepertoire, "Veuillez sélectionner un répertoire");
OV_TEXTE_RESSOURCE(SExplorateurDeFichiers, "Explorateur de fichiers");
OV_TEXTE_RESSOURCE(SChoixDUnRepertoire, "Choix d'un répertoire");
OV_TEXTE_RESSOURCE(SBoutonAnnulerChoix, "&Annuler");
OV_TEXTE_RESSOURCE(SBoutonSelectionnerChoix, "&Sélectionner");
OV_TEXTE_RESSOURCE(SBoutonFermerExplorateur, "Fermer");
OV_TEXTE_RESSOURCE(SVoulezVousRemplacerFichier, "Voulez-vous remplacer ce fichier ?");
OV_TEXTE_RESSOURCE(SNomFichierCaracteresInterdits,
                   "Un nom de fichier ne peut pas contenir les caractères suivants : %s");
OV_TEXTE_RESSOURCE(SFournirNomFichier, "Vous devez fournir un nom de fichier");
OV_TEXTE_RESSOURCE(SRepertoireInaccessibleServeur, "Répertoire inaccessible par le serveur");
OV_TEXTE_RESSOURCE(SSelectionnerRepertoireExistant, "Vous devez sélectionner un répertoire existant");
OV_TEXTE_RESSOURCE(SFichierInaccessibleServeur, "Fichier inaccessible par le serveur");
OV_TEXTE_RESSOURCE(SVerifierNomFichier, "Vérifiez le nom du fichier et réessayez");

// The path the file dialog opens on: the name alone when the folder is
// empty or the name is rooted, else the folder and the name joined.
QString CheminInitialChoixADistance(const QString& repertoireInitial, const QString& nomFichier);
// The chosen path of an open dialog: when an extension is given and the
// name has none, "." and the extension appended.
QString CompleterExtensionOuverture(const QString& chemin, const QString& extension);
// The chosen path of a save dialog: when an extension is given and the
// name has none, the extension given (its leading dot never doubled).
// Raises EArgumentException for a path holding a character that a Windows
// path cannot hold.
QString CompleterExtensionSauvegarde(const QString& chemin, const QString& extension);

// The file operations of a remote chooser, each a request of the server's
// file system carrying the target; their errors (the server's message, the
// time-out, the application's end) reach the caller as exceptions.
class TFichiersChoixADistance {
 public:
  // attente: the wait of the requests (none: the application's).
  TFichiersChoixADistance(IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast,
                          IAttente* attente = nullptr);

  void DefinirCible(const QString& cible) { FCible = cible; }
  const QString& Cible() const { return FCible; }
  IServiceNotifSystemeFichierADistance* Proxy() const { return FProxy.get(); }
  IInvocateurMultiple* Multicast() const { return FMulticast.get(); }
  IAttente* Attente() const { return FAttente.get(); }
  // A client of the server's file system with the current target.
  TClientSystemeFichierADistance Client() const;

  // For writing: the file's folder is accessible with the write check;
  // otherwise the file (without trailing backslash) is, without it.
  bool FichierAccessible(const QString& nomFichier, bool pourEcriture);
  // False for an empty file.
  bool LireFichier(const QString& nomFichier, QByteArray& contenu);
  // The server's answer.
  bool EcrireFichier(const QString& nomFichier, const QByteArray& contenu);
  bool RepertoireAccessible(const QString& repertoire, bool pourEcriture);

 private:
  IPtr<IServiceNotifSystemeFichierADistance> FProxy;
  IPtr<IInvocateurMultiple> FMulticast;
  IPtr<IAttente> FAttente;
  QString FCible;
};

// The questions that the dialog's checks ask the server.
struct TQuestionsServeurChoix {
  std::function<bool(const QString& chemin, bool estUnFichier, bool verifierDroitEcrire)> CheminAccessible;
  // False with the server's text when the file cannot be written.
  std::function<bool(const QString& chemin, QString& texteErreur)> DroitEcritureFichier;

  // The questions sent through the client (which must outlive them).
  static TQuestionsServeurChoix De(TClientSystemeFichierADistance& client);
};

// How the dialog's checks speak to the user.
struct TMessagesChoix {
  // A yes/no question; true for yes.
  std::function<bool(const QString& texte, const QString& titre)> Demander;
  // An information box; an empty title shows none.
  std::function<void(const QString& texte, const QString& titre)> Informer;
};

// The checks of the dialog's "Sélectionner" button on the chosen path, with
// the explorer's options (kOptionModeFichier, kOptionModeEnregistrement):
// true when the dialog closes with OK. In folder mode it always closes; in
// file mode an existing file closes in open mode and, in save mode, once
// the user agrees to replace a file that the server can write; a missing
// file closes in save mode when its name is valid and its folder exists.
// Every refusal and every error is shown, titled with the caption (the
// invalid name and the server's refusal to write without title).
bool ValiderChoixADistance(const QString& chemin, uint8_t options, const QString& caption,
                           const TQuestionsServeurChoix& questions, const TMessagesChoix& messages);

}  // namespace orvane
