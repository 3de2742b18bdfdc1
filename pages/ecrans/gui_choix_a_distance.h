// The remote file and folder choosers (TGUIChoixFichierADistance,
// TGUIChoixRepertoireADistance): the choosers of a server that runs on
// another machine. They ask the user through the dialog over the server's
// file system (fiche_choix_repertoire_ou_fichier_a_distance.h) and send
// their file operations to the server (TFichiersChoixADistance); the UNC
// flag means nothing to them. The server model gets them through the
// console's chooser factory, whose remote half the program entry installs:
//
//   InstallerCreationsChoixADistance(creations);   // before the console runs
//
// Main thread only; a chooser lives as long as its caller holds it.
#pragma once

#include "application/services/gui_choix_fichier.h"
#include "foundation/base/objet_interfacable.h"
#include "pages/bases/choix_fichier_a_distance.h"

namespace orvane {

struct TypeCreationsServicesConsole;

// What the two choosers share: the server's file system and the target.
class TGUIChoixADistance : public TObjetInterfacable, public IGUISystemeFichiersADistance {
 public:
  void DefinirCible(const QString& cible) override { FFichiers.DefinirCible(cible); }
  TFichiersChoixADistance& Fichiers() { return FFichiers; }

 protected:
  TGUIChoixADistance(IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast, IAttente* attente);
  bool GetInterface(const TGUID& iid, void** objet) override;
  // Shows the dialog; true with the chosen path on OK.
  bool Choisir(const QString& caption, const QString& libelleBouton, const QString& cheminInitial,
               const TypeDefinitionsFiltre& filtres, bool modeEnregistrement, bool fichiersCaches, QString& choisi);

  TFichiersChoixADistance FFichiers;
};

class TGUIChoixFichierADistance : public TGUIChoixADistance, public IGUIChoixFichier {
 public:
  // attente: the wait of the requests (none: the application's).
  TGUIChoixFichierADistance(IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast,
                            IAttente* attente = nullptr)
      : TGUIChoixADistance(proxy, multicast, attente) {}

  // The initial folder and the name joined are kept in nomFichier, even
  // when the user cancels.
  bool ChoisirFichier(QString& nomFichier, bool developperUNC, const QString& titre, const QString& libelleBouton,
                      const QString& repertoireInitial, const QString& extension, const TypeDefinitionsFiltre& filtres,
                      bool fichiersCaches) override;
  bool FichierAccessible(const QString& nomFichier, bool pourEcriture) override {
    return FFichiers.FichierAccessible(nomFichier, pourEcriture);
  }
  bool LireFichier(const QString& nomFichier, QByteArray& contenu) override {
    return FFichiers.LireFichier(nomFichier, contenu);
  }
  // As ChoisirFichier, in save mode and without hidden files.
  bool ChoisirFichierPourSauvegarde(QString& nomFichier, bool developperUNC, const QString& titre,
                                    const QString& libelleBouton, const QString& repertoireInitial,
                                    const QString& extension, const TypeDefinitionsFiltre& filtres) override;
  bool EcrireFichier(const QString& nomFichier, const QByteArray& contenu) override {
    return FFichiers.EcrireFichier(nomFichier, contenu);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

class TGUIChoixRepertoireADistance : public TGUIChoixADistance, public IGUIChoixRepertoire {
 public:
  TGUIChoixRepertoireADistance(IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast,
                               IAttente* attente = nullptr)
      : TGUIChoixADistance(proxy, multicast, attente) {}

  bool ChoisirRepertoire(QString& repertoire, bool developperUNC, const QString& titre,
                         const QString& libelleBouton) override;
  bool RepertoireAccessible(const QString& repertoire, bool pourEcriture) override {
    return FFichiers.RepertoireAccessible(repertoire, pourEcriture);
  }
  // The dialog captioned "Explorateur de fichiers", its files listed, with
  // only a "Fermer" button.
  void OuvrirExplorateur(const QString& repertoire) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Installs the makers of the remote choosers among the console's makers.
void InstallerCreationsChoixADistance(TypeCreationsServicesConsole& creations);

}  // namespace orvane
