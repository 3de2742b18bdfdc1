/*
 * Answers file and folder choices on this machine's own disk. The dialog methods run a
 * TOvDialogueFichiers dialog and turn the chosen path into its network form only once the user has
 * accepted; the file methods test, read or write a path with no dialog. The choosers hold nothing
 * but the setting given at construction. The factory creates these local choosers itself and
 * passes requests for remote ones to the two functions it was built with.
 */
#include "ui/forms/choix/gui_choix_local.h"

#include "foundation/base/exceptions.h"
#include "foundation/systeme/chemins.h"
#include "foundation/systeme/processus.h"
#include "foundation/systeme/fichiers.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/volumes.h"
#include "ui/forms/choix/dialogue_fichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace orvane {

OV_TEXTE_RESSOURCE(SChoixADistanceNonInstalle, "Le choix de fichiers sur un serveur distant n'est pas disponible.");
// The two %s are filled in order by EcrireFichier: the file name, then the system's reason.
OV_TEXTE_RESSOURCE(SEcritureFichierLocalImpossible, "Impossible d'écrire le fichier « %s » : %s");

namespace {

// The mode of a new file, readable by its owner alone.
constexpr uint32_t kModeNouveauFichier = 0600;

// A local save always asks before replacing a file.
constexpr uint32_t kOptionsSauvegardeLocale =
    kOptionDialogueConfirmerEcrasement | kOptionDialogueMasquerLectureSeule | kOptionDialogueRedimensionnable;

// The read-only mark of a file: no write permission for anybody (which
// holds for every account, root's included), or none for this user.
bool FichierEnLectureSeule(const QFileInfo& fichier) {
  // Both tests are needed: a 0444 file has no write bit and is caught by the mask, while another
  // account's 0644 file passes the mask and is caught by isWritable.
  const QFile::Permissions ecriture = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  return (fichier.permissions() & ecriture) == 0 || !fichier.isWritable();
}

}  // namespace

// --- TGUIChoixFichierLocal

TGUIChoixFichierLocal::TGUIChoixFichierLocal(uint32_t options) : TObjetInterfacable(true), FOptions(options) {}

// The chooser's own interface is tried first; any other identifier is left to the base class.
bool TGUIChoixFichierLocal::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGUIChoixFichier>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TGUIChoixFichierLocal::ChoisirFichier(QString& nomFichier, bool developperUNC, const QString& titre,
                                           const QString& libelleBouton, const QString& repertoireInitial,
                                           const QString& extension, const TypeDefinitionsFiltre& filtres,
                                           bool fichiersCaches) {
  // Joined straight into the caller's string, which the dialog then uses both as its starting path
  // and for its result. A caller that needs the former name after a cancel must keep its own copy.
  nomFichier = TPath::Make(repertoireInitial, nomFichier, false);
  // The hidden-files bit is added for this call only; FOptions stays as constructed.
  const uint32_t options = FOptions | (fichiersCaches ? kOptionDialogueFichiersCaches : 0);
  if (!TOvDialogueFichiers::ChoisirFichier(nomFichier, filtres.ConstruireChaineFiltre(), extension, repertoireInitial,
                                           titre, libelleBouton, options, nullptr))
    return false;
  // Reached only after acceptance, so a cancelled choice keeps its local form.
  if (developperUNC) nomFichier = plateforme::CheminReseau(nomFichier);
  return true;
}

bool TGUIChoixFichierLocal::ChoisirFichierPourSauvegarde(QString& nomFichier, bool developperUNC, const QString& titre,
                                                         const QString& libelleBouton, const QString& repertoireInitial,
                                                         const QString& extension,
                                                         const TypeDefinitionsFiltre& filtres) {
  // FOptions plays no part in a save: the fixed kOptionsSauvegardeLocale is passed instead, so the
  // overwrite question does not depend on how the chooser was built.
  nomFichier = TPath::Make(repertoireInitial, nomFichier, false);
  if (!TOvDialogueFichiers::ChoisirFichierPourSauvegarde(nomFichier, filtres.ConstruireChaineFiltre(), extension,
                                                         repertoireInitial, titre, libelleBouton,
                                                         kOptionsSauvegardeLocale, nullptr))
    return false;
  if (developperUNC) nomFichier = plateforme::CheminReseau(nomFichier);
  return true;
}

bool TGUIChoixFichierLocal::FichierAccessible(const QString& nomFichier, bool pourEcriture) {
  if (nomFichier.isEmpty()) return false;
  const QFileInfo fichier(nomFichier);
  // For reading, a folder fails the test, but the right to open the file is not checked here;
  // LireFichier reports that when it opens it.
  if (!pourEcriture) return fichier.isFile();
  // A file that does not exist yet skips this test, and its folder alone decides. The folder
  // counts for an existing file too, because EcrireFichier replaces the file instead of modifying
  // it in place.
  if (fichier.exists() && FichierEnLectureSeule(fichier)) return false;
  return TFile::DroitReelDEcrireDansRepertoire(fichier.absolutePath());
}

bool TGUIChoixFichierLocal::LireFichier(const QString& nomFichier, QByteArray& contenu) {
  // Emptied before any test, so a refused name or a failed open never leaves the caller with old
  // bytes.
  contenu.clear();
  QFile fichier(nomFichier);
  if (nomFichier.isEmpty() || !QFileInfo(nomFichier).isFile() || !fichier.open(QIODevice::ReadOnly)) return false;
  contenu = fichier.readAll();
  // readAll has no failure value of its own: an empty array may be an empty file or an error, and
  // only error() tells them apart. After a failed read contenu may hold part of the file, so the
  // result must be checked before using it.
  return fichier.error() == QFileDevice::NoError;
}

bool TGUIChoixFichierLocal::EcrireFichier(const QString& nomFichier, const QByteArray& contenu) {
  if (nomFichier.isEmpty()) return false;
  // A relative name is resolved against the current folder: with /srv current, "a/b.xml" gives
  // "/srv/a". mkpath also succeeds when the folder is already there.
  const QString dossier = QFileInfo(nomFichier).absolutePath();
  if (!QDir().mkpath(dossier)) return false;
  plateforme::TypeAttributsFichier attributs;
  // The mask drops the file type and keeps the permission and special bits: 0100644 becomes 0644.
  // When the attributes cannot be read, the new-file mode applies. The mode has to be read before
  // the replacement, which does away with the old file.
  const uint32_t mode =
      plateforme::LireAttributs(nomFichier, true, attributs) ? (attributs.mode & 07777) : kModeNouveauFichier;
  if (plateforme::RemplacerFichier(nomFichier, contenu, mode)) return true;
  // errno still belongs to the failed replacement here; a call inserted between the two lines
  // could overwrite it and give the user a wrong reason.
  throw Exception(SEcritureFichierLocalImpossible, {nomFichier, QString::fromLocal8Bit(std::strerror(errno))});
}

// --- TGUIChoixRepertoireLocal

TGUIChoixRepertoireLocal::TGUIChoixRepertoireLocal(bool actualiserDossierCourant)
    : TObjetInterfacable(true), FActualiserDossierCourant(actualiserDossierCourant) {}

bool TGUIChoixRepertoireLocal::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGUIChoixRepertoire>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TGUIChoixRepertoireLocal::ChoisirRepertoire(QString& repertoire, bool developperUNC, const QString& titre,
                                                 const QString& libelleBouton) {
  if (!TOvDialogueFichiers::ChoisirRepertoire(repertoire, titre, libelleBouton, nullptr, FActualiserDossierCourant))
    return false;
  if (developperUNC) repertoire = plateforme::CheminReseau(repertoire);
  return true;
}

bool TGUIChoixRepertoireLocal::RepertoireAccessible(const QString& repertoire, bool pourEcriture) {
  if (repertoire.isEmpty() || !QFileInfo(repertoire).isDir()) return false;
  // The write probe runs only when asked for; for reading, an existing folder is enough.
  return !pourEcriture || TFile::DroitReelDEcrireDansRepertoire(repertoire);
}

void TGUIChoixRepertoireLocal::OuvrirExplorateur(const QString& chemin) {
  // The folder part of the path: a path ending with "/" is the folder itself.
  const qsizetype separateur = chemin.lastIndexOf(u'/');
  // The separator is kept: "/srv/a/b.xml" gives "/srv/a/", and "/b.xml" gives "/" rather than an
  // empty path. A bare name such as "b.xml" has no separator and opens the current folder.
  TOvDialogueFichiers::OuvertureExplorateur(separateur < 0 ? u"./"_qs : chemin.left(separateur + 1));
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

IPtr<IGUIChoixFichier> TFabriqueGUIChoix::CreerChoixFichierLocal(uint32_t options) {
  return IPtr<IGUIChoixFichier>(Creer<TGUIChoixFichierLocal>(options));
}

IPtr<IGUIChoixRepertoire> TFabriqueGUIChoix::CreerChoixRepertoireLocal(uint32_t options) {
  // The option says to keep the current folder while the constructor asks whether to update it,
  // hence the inverted test: bit clear gives true. The other option bits have no effect on a
  // folder chooser.
  return IPtr<IGUIChoixRepertoire>(
      Creer<TGUIChoixRepertoireLocal>((options & kOptionDialogueGarderDossierCourant) == 0));
}

IPtr<IGUIChoixFichier> TFabriqueGUIChoix::CreerChoixFichierADistance(IServiceNotifSystemeFichierADistance* proxy,
                                                                     IInvocateurMultiple* multicast) {
  // Calling an empty std::function would throw std::bad_function_call; this test raises a message
  // meant for the user instead.
  if (!FFichierADistance) throw Exception(SChoixADistanceNonInstalle);
  return FFichierADistance(proxy, multicast);
}

IPtr<IGUIChoixRepertoire> TFabriqueGUIChoix::CreerChoixRepertoireADistance(IServiceNotifSystemeFichierADistance* proxy,
                                                                           IInvocateurMultiple* multicast) {
  // Tested separately from the file maker, since one may be supplied without the other.
  if (!FRepertoireADistance) throw Exception(SChoixADistanceNonInstalle);
  return FRepertoireADistance(proxy, multicast);
}

}  // namespace orvane
