// The form in which the administrator lists, creates, renames, edits and
// deletes the mail profiles of the connected server ("Gestion des profils
// d'envoi d'e-mails"); the server receives the changes when the form is
// validated, one summary telling the calls it refused.
//
//   TFicheGestionProfilsMessagerie::GererProfilsMessagerie(identite, sessions, attente, service);
//
// Main thread only.
#pragma once

#include "contrats/clients_http.h"
#include "contrats/interface_profils_messagerie.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/attente.h"
#include "mail/parametres/profils_messagerie.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"

#include <QString>

class QLabel;
class QPushButton;

namespace orvane {

class TFrameParametresMessagerie;
class TOvSkinListe;
class TFicheGestionProfilsMessagerie;

OV_TEXTE_RESSOURCE(SCaptionGestionProfilsMessagerie, "Gestion des profils d'envoi d'e-mails");
OV_TEXTE_RESSOURCE(STitreColonneNomProfil, "Nom");
OV_TEXTE_RESSOURCE(SNouveauProfilMessagerie, "Nouveau profil d'envoi d'e-mails");
OV_TEXTE_RESSOURCE(SSelectionnerProfilMessagerie, "Sélectionner un profil d'envoi d'e-mails dans la liste");
OV_TEXTE_RESSOURCE(SProfilMessagerieExistant, "Un profil d'envoi d'e-mails existe déjà avec ce nom");
OV_TEXTE_RESSOURCE(SValiderProfilsMessagerie, "Valider");
OV_TEXTE_RESSOURCE(SAnnulerProfilsMessagerie, "Annuler");

// The longest name typed for a profile.
inline constexpr int32_t kLongueurMaxNomProfil = 100;

// The name column: the profiles in the order of their names; its in-place
// input edits the name of the row, or creates a profile on the creation row.
class TInfoColonneNomProfil : public TOvInfoColonneLigne {
 public:
  explicit TInfoColonneNomProfil(TFicheGestionProfilsMessagerie* fiche) : FFiche(fiche) {}
  TypeCelluleLigne CelluleLigne(int32_t ligne) override;
  void AppliquerProcedureEdition(int32_t col, int32_t row, TypeToucheDeValidation& toucheFinale,
                                 bool& continuerEdition) override;
  bool EditableAvecProcedureEdition() override { return true; }

 private:
  TFicheGestionProfilsMessagerie* FFiche;
};

class TFicheGestionProfilsMessagerie : public TOvSkinForm {
 public:
  TFicheGestionProfilsMessagerie(QWidget* owner, IInformationApplication* informationApplication,
                                 ISessionsClientsHttp* sessions, IAttente* attente);
  ~TFicheGestionProfilsMessagerie() override;

  // Nothing without a service. Reads the server's profiles, shows the form
  // and on OK sends the changes; the failures in one message.
  static void GererProfilsMessagerie(IInformationApplication* informationApplication, ISessionsClientsHttp* sessions,
                                     IAttente* attente, IServiceProfilsMessagerie* service, QWidget* owner = nullptr);

  void Charger(const TArrayProfilMessagerie& profils);
  // The profile of a data line (0 first) in the order of names; 0 outside.
  Cardinal NumeroALaLigne(int32_t ligne) const;
  int32_t LigneDuNumero(Cardinal numero) const;
  // The selected profile's number; 0 when none.
  Cardinal NumeroSelectionne() const;
  // The frame's settings saved into the selected profile, then that line
  // selected (-1: none) and shown in the frame.
  void Selectionner(int32_t ligne);
  void EnregistrerFrame();
  // A name accepted for the line (-1: the creation row); an empty name
  // changes nothing; a name taken is refused with a message.
  void ValiderNom(int32_t ligne, const QString& nom);
  // The in-place input of the line's name.
  void EditerNom(int32_t ligne);
  void SupprimerSelection();
  // The frame saved, then the changes sent; their failures' texts.
  QStringList EnvoyerModifications(IServiceProfilsMessagerie& service);

  TAffichageProfilMessagerie& Table() const { return *FTable; }
  TOvSkinListe* ListeProfils() const { return FListe; }
  TFrameParametresMessagerie* Frame() const { return FFrame; }

 private:
  void RafraichirListe();

  TAffichageProfilMessagerie* FTable;
  Cardinal FSelection = 0;
  TOvSkinListe* FListe;
  QLabel* FLibelleSelection;
  TFrameParametresMessagerie* FFrame;
  QPushButton* FBoutonValider;
  QPushButton* FBoutonAnnuler;
};

// The form as the Configuration menu reaches it; the objects passed on may
// give the application information, the HTTP sessions and the wait (else the
// registered ones).
class TMakerFicheGestionProfilsMessagerie : public TObjetInterfacable, public IFicheGestionProfilsMessagerie {
 public:
  TMakerFicheGestionProfilsMessagerie() : TObjetInterfacable(true) {}
  void GererProfilsMessagerie(QObject* proprietaire, IInterface* serviceProfils, IInterface* objets) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Registers the maker as the e-mail profiles form.
void InstallerFicheGestionProfilsMessagerie();

}  // namespace orvane
