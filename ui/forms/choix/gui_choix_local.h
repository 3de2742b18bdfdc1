// The local file and folder choosers (TGUIChoixFichierLocal,
// TGUIChoixRepertoireLocal): the choosers of a server that runs on this
// machine, over the local file dialogs (dialogue_fichiers.h) and this
// machine's files. Paths are POSIX; asked for the network form, a path on a
// network mount becomes "//serveur/partage/..." (platform/systeme/volumes.h). A
// file written is replaced atomically, its folders made first, keeping the
// mode of the file it replaces (0600 for a new one).
//
// TFabriqueGUIChoix is the chooser factory (IFabriqueGUIChoix) that the
// console registers: its local half is made here, its remote half by the
// makers it is given.
//
//   IPtr<IGUIChoixFichier> choix = Creer<TGUIChoixFichierLocal>(kOptionDialogueCheminDoitExister);
//   choix->EcrireFichier(u"/srv/sauv/a.xml"_qs, contenu);
//
// Main thread only.
#pragma once

#include "application/services/gui_choix_fichier.h"
#include "foundation/base/objet_interfacable.h"

#include <functional>

namespace orvane {

class TGUIChoixFichierLocal : public TObjetInterfacable, public IGUIChoixFichier {
 public:
  // options: the kOptionDialogue* bits of the dialogs.
  explicit TGUIChoixFichierLocal(uint32_t options);

  // The initial folder and the name joined are kept in nomFichier, even
  // when the user cancels.
  bool ChoisirFichier(QString& nomFichier, bool developperUNC, const QString& titre, const QString& libelleBouton,
                      const QString& repertoireInitial, const QString& extension, const TypeDefinitionsFiltre& filtres,
                      bool fichiersCaches) override;
  // Empty names are invalid. Reading: the file exists. Writing: not a
  // read-only file, and a file can really be made in its folder.
  bool FichierAccessible(const QString& nomFichier, bool pourEcriture) override;
  // The whole file (an empty file reads as true); false for an empty name
  // or any error.
  bool LireFichier(const QString& nomFichier, QByteArray& contenu) override;
  bool ChoisirFichierPourSauvegarde(QString& nomFichier, bool developperUNC, const QString& titre,
                                    const QString& libelleBouton, const QString& repertoireInitial,
                                    const QString& extension, const TypeDefinitionsFiltre& filtres) override;
  // False for an empty name or a folder that cannot be made; raises with
  // the system's reason when the file cannot be written.
  bool EcrireFichier(const QString& nomFichier, const QByteArray& contenu) override;

  uint32_t Options() const { return FOptions; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  uint32_t FOptions;
};

class TGUIChoixRepertoireLocal : public TObjetInterfacable, public IGUIChoixRepertoire {
 public:
  // actualiserDossierCourant: a chosen folder becomes the process's current folder.
  explicit TGUIChoixRepertoireLocal(bool actualiserDossierCourant);

  bool ChoisirRepertoire(QString& repertoire, bool developperUNC, const QString& titre,
                         const QString& libelleBouton) override;
  // False for an empty name or a missing folder; for writing, whether a
  // file can really be made in it.
  bool RepertoireAccessible(const QString& repertoire, bool pourEcriture) override;
  // The folder part of the path in the desktop's file manager.
  void OuvrirExplorateur(const QString& chemin) override;

  bool ActualiserDossierCourant() const { return FActualiserDossierCourant; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  bool FActualiserDossierCourant;
};

class TFabriqueGUIChoix : public TObjetInterfacable, public IFabriqueGUIChoix {
 public:
  using TCreationChoixFichier =
      std::function<IPtr<IGUIChoixFichier>(IServiceNotifSystemeFichierADistance*, IInvocateurMultiple*)>;
  using TCreationChoixRepertoire =
      std::function<IPtr<IGUIChoixRepertoire>(IServiceNotifSystemeFichierADistance*, IInvocateurMultiple*)>;

  // The makers of the remote choosers; either may be empty (then asking
  // for that chooser raises).
  TFabriqueGUIChoix(TCreationChoixFichier fichierADistance, TCreationChoixRepertoire repertoireADistance);

  IPtr<IGUIChoixFichier> CreerChoixFichierLocal(uint32_t options) override;
  // The current folder follows the chosen one unless the options keep it.
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireLocal(uint32_t options) override;
  IPtr<IGUIChoixFichier> CreerChoixFichierADistance(IServiceNotifSystemeFichierADistance* proxy,
                                                    IInvocateurMultiple* multicast) override;
  IPtr<IGUIChoixRepertoire> CreerChoixRepertoireADistance(IServiceNotifSystemeFichierADistance* proxy,
                                                          IInvocateurMultiple* multicast) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TCreationChoixFichier FFichierADistance;
  TCreationChoixRepertoire FRepertoireADistance;
};

}  // namespace orvane
