// The file and folder choosers of a data server: the console asks its user
// for a server's files and folders, and reads, writes and tests them,
// through IGUIChoixFichier and IGUIChoixRepertoire, without knowing whether
// the server runs on this machine (the local dialogs and files) or on
// another one (a dialog over the explorer of the server's file system, every
// question sent to the server). A remote chooser also answers
// IGUISystemeFichiersADistance, which sets the target that its requests
// carry. The server model hands out one or the other (GUIChoixFichier,
// GUIChoixRepertoire), made by the registered IFabriqueGUIChoix.
//
//   IPtr<IGUIChoixFichier> choix = modele->GUIChoixFichier(false, kOptionsOuvrirFichierExistant);
//   QString nom = u"base.sauv"_qs;
//   if (choix->ChoisirFichier(nom, false, QString(), QString(), dossier, u"sauv"_qs, filtres, false)) ...
//
// Paths are the server's own texts: POSIX for a local server, Windows-form
// for a remote one. Main thread only.
#pragma once

#include "application/services/definitions_filtre.h"
#include "foundation/base/interface.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvane {

class IInvocateurMultiple;
class IServiceNotifSystemeFichierADistance;

// The options of a file dialog, as bits of 32 (the callers pass their sum).
inline constexpr uint32_t kOptionDialogueConfirmerEcrasement = 1u << 1;
inline constexpr uint32_t kOptionDialogueMasquerLectureSeule = 1u << 2;
inline constexpr uint32_t kOptionDialogueGarderDossierCourant = 1u << 3;
inline constexpr uint32_t kOptionDialogueSansValidation = 1u << 5;
inline constexpr uint32_t kOptionDialoguePlusieursFichiers = 1u << 6;
inline constexpr uint32_t kOptionDialogueCheminDoitExister = 1u << 8;
inline constexpr uint32_t kOptionDialogueFichierDoitExister = 1u << 9;
inline constexpr uint32_t kOptionDialogueDemanderCreation = 1u << 10;
inline constexpr uint32_t kOptionDialogueLiensNonSuivis = 1u << 17;
inline constexpr uint32_t kOptionDialogueRedimensionnable = 1u << 19;
inline constexpr uint32_t kOptionDialogueFichiersCaches = 1u << 21;

// The target of the requests of a remote chooser.
class IGUISystemeFichiersADistance : public virtual IInterface {
 public:
  OV_INTERFACE(IGUISystemeFichiersADistance, IInterface, "{9A5A8F59-2A24-4A18-94CA-6F50F1058065}")
  // Every later request of the chooser carries this target.
  virtual void DefinirCible(const QString& cible) = 0;
};

class IGUIChoixFichier : public virtual IInterface {
 public:
  OV_INTERFACE(IGUIChoixFichier, IInterface, "{C58937EB-4F8B-400F-88D7-1285A3A1241B}")
  // Asks for an existing file to open. nomFichier: in, the name proposed
  // (joined to the initial folder); out, the chosen path. developperUNC:
  // a mapped drive becomes its share (no such drives here: ignored).
  // Empty title and button caption take the chooser's own; extension
  // (without its dot) is given to a chosen name that has none.
  virtual bool ChoisirFichier(QString& nomFichier, bool developperUNC, const QString& titre,
                              const QString& libelleBouton, const QString& repertoireInitial, const QString& extension,
                              const TypeDefinitionsFiltre& filtres, bool fichiersCaches) = 0;
  // For writing: the file's folder can be written; otherwise the file can be read.
  virtual bool FichierAccessible(const QString& nomFichier, bool pourEcriture) = 0;
  // False (content empty) when the file is empty or cannot be read.
  virtual bool LireFichier(const QString& nomFichier, QByteArray& contenu) = 0;
  // Asks for a file to write, as ChoisirFichier.
  virtual bool ChoisirFichierPourSauvegarde(QString& nomFichier, bool developperUNC, const QString& titre,
                                            const QString& libelleBouton, const QString& repertoireInitial,
                                            const QString& extension, const TypeDefinitionsFiltre& filtres) = 0;
  // True when the content was written.
  virtual bool EcrireFichier(const QString& nomFichier, const QByteArray& contenu) = 0;
};

class IGUIChoixRepertoire : public virtual IInterface {
 public:
  OV_INTERFACE(IGUIChoixRepertoire, IInterface, "{2FFB6BE1-86E4-446E-A651-282CC3381B07}")
  // repertoire: in, the initial folder; out, the chosen one.
  virtual bool ChoisirRepertoire(QString& repertoire, bool developperUNC, const QString& titre,
                                 const QString& libelleBouton) = 0;
  virtual bool RepertoireAccessible(const QString& repertoire, bool pourEcriture) = 0;
  // Shows the folder to the user.
  virtual void OuvrirExplorateur(const QString& repertoire) = 0;
};

// The maker of choosers, registered by the graphical console: the local
// ones over this machine's dialogs and files, the remote ones over a
// server's file-system service and the multicast of its answers.
class IFabriqueGUIChoix : public virtual IInterface {
 public:
  OV_INTERFACE(IFabriqueGUIChoix, IInterface, "{50140241-48F3-4AA8-9EF7-B38739E0763D}")
  // options: the kOptionDialogue* bits of the local dialogs.
  virtual IPtr<IGUIChoixFichier> CreerChoixFichierLocal(uint32_t options) = 0;
  virtual IPtr<IGUIChoixRepertoire> CreerChoixRepertoireLocal(uint32_t options) = 0;
  // Raise when the remote half is not installed.
  virtual IPtr<IGUIChoixFichier> CreerChoixFichierADistance(IServiceNotifSystemeFichierADistance* proxy,
                                                            IInvocateurMultiple* multicast) = 0;
  virtual IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(IServiceNotifSystemeFichierADistance* proxy,
                                                                  IInvocateurMultiple* multicast) = 0;
};

}  // namespace orvane
