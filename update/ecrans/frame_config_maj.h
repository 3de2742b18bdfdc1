// The update settings frame (TFrameConfigMaj): the link to the update
// service (a coloured sentence, and the link that starts a stopped
// service), the automatic update options with the fixed hour, the best
// version known, a button that looks for updates now and one that opens the
// service's journal. Every change of an option goes at once to the client.
// The frame copies what the widget-free model (modele_config_maj.h)
// computes into its controls.
//
//   auto* frame = TOvSkinFrame::Construire<TFrameConfigMaj>(nullptr);   // expert mode read here
//   frame->Initialiser(client.get());
//
// TAction_MiseAJour, the Configuration menu's "Mise à jour ...", shows the
// frame over the console's own client in the dialog "Mise à jour". Main
// thread only.
#pragma once

#include "contrats/interface_client_svc_maj.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/durees.h"
#include "ui/forms/fiches/cadre.h"
#include "update/modele_config_maj.h"

#include <QAction>
#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

class TOvButton;
class TOvCheckBox;
class TOvCheckBoxGroupBox;
class TOvLabel;
class TOvPanelEdit;
class TOvRadioButton;
class TOvSkinPanel;

OV_TEXTE_RESSOURCE(SActiverMajAutomatique, "Activer la mise à jour automatique");
OV_TEXTE_RESSOURCE(SMajHeureFixe, "Mettre à jour silencieusement à heure fixe");
OV_TEXTE_RESSOURCE(SMajDesQuePossible, "Mettre à jour silencieusement dès que possible");
OV_TEXTE_RESSOURCE(SRechercherMajMaintenant, "Rechercher les mises à jour maintenant");
OV_TEXTE_RESSOURCE(SVoirJournalServiceMaj, "Voir le journal du service de mise à jour");
OV_TEXTE_RESSOURCE(STitreDialogueMiseAJour, "Mise à jour");

// The machine's update service in the service table.
inline constexpr char16_t kNomServiceMaj[] = u"MajOrvaneService";
// The journal's category shown unless Ctrl and Shift are held.
inline constexpr char16_t kCategorieJournalMaj[] = u"HIST";

class TFrameConfigMaj : public TOvSkinFrame {
 public:
  // The expert mode is on when exactly Ctrl and Shift are held now.
  explicit TFrameConfigMaj(QWidget* proprietaire = nullptr);

  using TOvSkinFrame::Initialiser;
  // Binds the frame to the client and shows its link, its parameters and
  // the best version; waits about 3 s at most for the service.
  void Initialiser(IClientSvcMaj* client);

  // The handlers, as the controls run them.
  // Any option's click: enable states, then the parameters to the client.
  void SurModifMajAutomatique();
  // The fixed hour typed in place; a confirmed input goes to the client.
  void edHeureMajClick();
  // Looks for updates; failures other than EAbort shown in an information box.
  void btnRechercherMajClick();
  // The service's journal, in a modal form: the category "HIST", or all
  // of them with exactly Ctrl and Shift held.
  void btnJournalClick();
  // Starts the stopped service through the configuration mode, then shows
  // everything again.
  void hlActionClick();

  // The in-place time input over the field (replaceable in tests): true
  // when confirmed, with the time of day and its text.
  std::function<bool(TOvPanelEdit* champ, TypeDuree& heure, QString& texte)> SaisirHeure;

  bool ModeExpert() const { return FModeExpert; }
  IClientSvcMaj* Client() const { return FClient.get(); }
  TOvLabel* LabelConnecte() const { return FLabelConnecte; }
  TOvLabel* hlAction() const { return FhlAction; }
  TOvCheckBoxGroupBox* gbMajAutomatique() const { return FgbMajAutomatique; }
  TOvRadioButton* rbMajHeureFixe() const { return FrbMajHeureFixe; }
  TOvRadioButton* rbMajDesQuePossible() const { return FrbMajDesQuePossible; }
  TOvSkinPanel* PanelMajHeureFixe() const { return FPanelMajHeureFixe; }
  TOvCheckBox* cbMajHeureFixe() const { return FcbMajHeureFixe; }
  TOvCheckBox* cbMajDesQuePossible() const { return FcbMajDesQuePossible; }
  TOvCheckBox* cbMajDemarrage() const { return FcbMajDemarrage; }
  TOvPanelEdit* edHeureMaj() const { return FedHeureMaj; }
  TOvSkinPanel* PanelBoutons() const { return FPanelBoutons; }
  TOvButton* btnRechercherMaj() const { return FbtnRechercherMaj; }
  TOvButton* btnJournal() const { return FbtnJournal; }
  TOvLabel* LabelMeilleureVersion() const { return FLabelMeilleureVersion; }

 private:
  // edHeureMaj beside the fixed-hour control in use, 5 pixels to its right.
  void PlacerHeure();
  void AfficherEtatLien();
  void AfficherParametres(const TypeParamClientSvcMaj& param);
  void AfficherMeilleureVersion();
  void MettreAJourActivation();
  TypeParamClientSvcMaj ParametresSaisis() const;

  TOvLabel* FLabelConnecte;
  TOvLabel* FhlAction;
  TOvCheckBoxGroupBox* FgbMajAutomatique;
  TOvRadioButton* FrbMajHeureFixe;
  TOvRadioButton* FrbMajDesQuePossible;
  TOvSkinPanel* FPanelMajHeureFixe;
  TOvCheckBox* FcbMajHeureFixe;
  TOvCheckBox* FcbMajDesQuePossible;
  TOvCheckBox* FcbMajDemarrage;
  TOvPanelEdit* FedHeureMaj;
  TOvSkinPanel* FPanelBoutons;
  TOvButton* FbtnRechercherMaj;
  TOvButton* FbtnJournal;
  TOvLabel* FLabelMeilleureVersion;

  IPtr<IClientSvcMaj> FClient;
  QString FNomApplication;
  bool FHeureFixe = false;
  bool FDerniereVersion = false;
  int32_t FHeureMaj = 0;
  bool FModeExpert = false;
};

// The Configuration menu's update action: shows the frame over the
// registered IClientSvcMaj in the dialog "Mise à jour" with "Fermer",
// owned by the window that owns dialogs.
class TAction_MiseAJour : public QAction {
 public:
  explicit TAction_MiseAJour(QObject* proprietaire = nullptr);
  void Executer();
};

}  // namespace orvane
