/*
 * Lets the user choose files and folders of the local machine through the program's file dialogs,
 * and reads, writes and tests those files directly. A factory makes the choosers: the local ones
 * are built here with the caller's options, the remote ones come from two creators handed to the
 * factory at construction. The choosers keep no state but their options, so a name chosen by one
 * call has to be passed back by the caller to read or write it. Failures are told in two ways:
 * tests, choices and reads return false, while a failed write or an absent remote creator throws.
 */
#include "ui/forms/gui_choix_local.h"

#include "foundation/base/exceptions.h"
#include "foundation/systeme/chemins.h"
#include "foundation/systeme/processus.h"
#include "platform/fichiers_systeme.h"
#include "ui/forms/dialogue_fichiers.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace orvane {

OV_TEXTE_RESSOURCE(SChoixADistanceNonInstalle, "Le choix de fichiers sur un serveur distant n'est pas disponible.");
// The first %s takes the file's name, the second the system's text for the error.
OV_TEXTE_RESSOURCE(SEcritureFichierLocalImpossible, "Impossible d'écrire le fichier « %s » : %s");

namespace {

// The mode of a new file, readable by its owner alone.
constexpr uint32_t kModeNouveauFichier = 0600;

}  // namespace

// --- TGUIChoixFichierLocal

TGUIChoixFichierLocal::TGUIChoixFichierLocal(uint32_t options) : TObjetInterfacable(true), FOptions(options) {}

// The chooser's own interface is tried first; any other GUID is left to the base class.
bool TGUIChoixFichierLocal::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGUIChoixFichier>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TGUIChoixFichierLocal::ChoisirFichier(QString& nomFichier, bool /*developperUNC*/, const QString& titre,
                                           const QString& libelleBouton, const QString& repertoireInitial,
                                           const QString& extension, const TypeDefinitionsFiltre& filtres,
                                           bool fichiersCaches) {
  // The caller's string is overwritten before the dialog opens, so it may have changed even when
  // the choice returns false.
  nomFichier = TPath::Make(repertoireInitial, nomFichier, false);
  // The hidden-files flag is added for this call alone; FOptions stays as it was built.
  const uint32_t options = FOptions | (fichiersCaches ? kOptionDialogueFichiersCaches : 0);
  return TOvDialogueFichiers::ChoisirFichier(nomFichier, filtres.ConstruireChaineFiltre(), extension,
                                             repertoireInitial, titre, libelleBouton, options, nullptr);
}

bool TGUIChoixFichierLocal::ChoisirFichierPourSauvegarde(QString& nomFichier, bool /*developperUNC*/,
                                                         const QString& titre, const QString& libelleBouton,
                                                         const QString& repertoireInitial, const QString& extension,
                                                         const TypeDefinitionsFiltre& filtres) {
  nomFichier = TPath::Make(repertoireInitial, nomFichier, false);
  return TOvDialogueFichiers::ChoisirFichierPourSauvegarde(nomFichier, filtres.ConstruireChaineFiltre(), extension,
                                                           repertoireInitial, titre, libelleBouton, FOptions,
                                                           nullptr);
}

// Reading is judged on the file itself, writing on the folder that holds it, so that a name not
// yet created can pass.
bool TGUIChoixFichierLocal::FichierAccessible(const QString& nomFichier, bool pourEcriture) {
  const QFileInfo fichier(nomFichier);
  if (!pourEcriture) return fichier.isFile() && fichier.isReadable();
  // absolutePath gives the parent folder; a relative name is resolved against the current
  // directory.
  const QFileInfo dossier(fichier.absolutePath());
  return dossier.isDir() && dossier.isWritable();
}

// Returns false for an empty file as well as for one that cannot be opened; contenu is empty in
// both cases.
bool TGUIChoixFichierLocal::LireFichier(const QString& nomFichier, QByteArray& contenu) {
  contenu.clear();
  QFile fichier(nomFichier);
  if (!QFileInfo(nomFichier).isFile() || !fichier.open(QIODevice::ReadOnly)) return false;
  contenu = fichier.readAll();
  return !contenu.isEmpty();
}

bool TGUIChoixFichierLocal::EcrireFichier(const QString& nomFichier, const QByteArray& contenu) {
  plateforme::TypeAttributsFichier attributs;
  // An existing file keeps its permission bits, a new one gets 0600. The mask drops the file-type
  // bits: a mode of 0100644 gives 0644.
  const uint32_t mode = plateforme::LireAttributs(nomFichier, true, attributs) ? (attributs.mode & 07777)
                                                                              : kModeNouveauFichier;
  if (plateforme::RemplacerFichier(nomFichier, contenu, mode)) return true;
  // errno is read here, straight after the failed replacement; a system call put in between could
  // change the reason shown.
  throw Exception(SEcritureFichierLocalImpossible, {nomFichier, QString::fromLocal8Bit(std::strerror(errno))});
}

// --- TGUIChoixRepertoireLocal

TGUIChoixRepertoireLocal::TGUIChoixRepertoireLocal(uint32_t options) : TObjetInterfacable(true), FOptions(options) {}

bool TGUIChoixRepertoireLocal::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGUIChoixRepertoire>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TGUIChoixRepertoireLocal::ChoisirRepertoire(QString& repertoire, bool /*developperUNC*/, const QString& titre,
                                                 const QString& libelleBouton) {
  return TOvDialogueFichiers::ChoisirRepertoire(repertoire, titre, libelleBouton, FOptions, nullptr);
}

bool TGUIChoixRepertoireLocal::RepertoireAccessible(const QString& repertoire, bool pourEcriture) {
  const QFileInfo dossier(repertoire);
  // Unlike the file test, both questions are put to the folder itself, which must exist.
  return dossier.isDir() && (pourEcriture ? dossier.isWritable() : dossier.isReadable());
}

void TGUIChoixRepertoireLocal::OuvrirExplorateur(const QString& repertoire) {
  OuvrirDansExplorateur(TPath::AvecSeparateurFinal(repertoire));
}

// --- TFabriqueGUIChoix

TFabriqueGUIChoix::TFabriqueGUIChoix(TCreationChoixFichier fichierADistance,
                                     TCreationChoixRepertoire repertoireADistance)
    : TObjetInterfacable(true),
      FFichierADistance(std::move(fichierADistance)),
      FRepertoireADistance(std::move(repertoireADistance)) {}

bool TFabriqueGUIChoix::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFabriqueGUIChoix>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// Each call makes a new chooser with its own options; it lives as long as a reference to it is
// held.
IPtr<IGUIChoixFichier> TFabriqueGUIChoix::CreerChoixFichierLocal(uint32_t options) {
  return IPtr<IGUIChoixFichier>(Creer<TGUIChoixFichierLocal>(options));
}

IPtr<IGUIChoixRepertoire> TFabriqueGUIChoix::CreerChoixRepertoireLocal(uint32_t options) {
  return IPtr<IGUIChoixRepertoire>(Creer<TGUIChoixRepertoireLocal>(options));
}

IPtr<IGUIChoixFichier> TFabriqueGUIChoix::CreerChoixFichierADistance(IServiceNotifSystemeFichierADistance* proxy,
                                                                     IInvocateurMultiple* multicast) {
  // Without a creator the call throws instead of returning null; otherwise the creator's result is
  // passed on as it is.
  if (!FFichierADistance) throw Exception(SChoixADistanceNonInstalle);
  return FFichierADistance(proxy, multicast);
}

IPtr<IGUIChoixRepertoire> TFabriqueGUIChoix::CreerChoixRepertoireADistance(
    IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast) {
  // Tested apart from the file creator: a factory may be given one and not the other.
  if (!FRepertoireADistance) throw Exception(SChoixADistanceNonInstalle);
  return FRepertoireADistance(proxy, multicast);
}

}  // namespace orvane
