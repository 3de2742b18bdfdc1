// The server search form ("Rechercher un serveur"): the port field, the
// settings button, the list of found servers and the selection button. It
// drives TRechercheServeurUDP (its timer every 5 s, its socket's
// notifications) and shows its rows; a row can be chosen only for a grade
// that allows it.
//
//   TypeAffichageServeurUDP serveur;
//   if (RechercherServeurParUDP(parametres, defauts, identite, true, 4, produits, genres,
//                               u"Sélectionner"_qs, serveur)) ...
//
// Main thread only.
#pragma once

#include "communication/ecrans/recherche_serveur_udp.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class TOvFlatBoutonImage;

OV_TEXTE_RESSOURCE(SRechercherUnServeur, "Rechercher un serveur sur le réseau");
OV_TEXTE_RESSOURCE(SConsigneRechercheUDP, "Serveurs du réseau accessible au numéro de port UDP");
OV_TEXTE_RESSOURCE(SColonnePoste, "Poste");
OV_TEXTE_RESSOURCE(SColonneNomBase, "Nom de la base");
OV_TEXTE_RESSOURCE_NOMME(SColonneVersionServeurUdp, SColonneVersion, "Version");

// The glyph of the settings button in the icon font.
inline constexpr uint32_t kGlyphParametrageRecherche = 61459;

// Makes the search's socket; the platform's UDP socket when not given.
using TFabriqueSocketRechercheUDP = std::function<std::unique_ptr<ISocketRechercheUDP>()>;

class TFicheRechercheServeurParUDP;

// A column of the list: its cells come from the form's search.
class TInfoColonneListeServeursUDP : public TOvInfoColonneLigne {
 public:
  TInfoColonneListeServeursUDP(TFicheRechercheServeurParUDP* fiche, int32_t colonne);
  TypeCelluleLigne CelluleLigne(int32_t ligne) override;

 private:
  TFicheRechercheServeurParUDP* FFiche;
  int32_t FColonne;
};

class TFicheRechercheServeurParUDP : public TOvSkinForm {
 public:
  TFicheRechercheServeurParUDP(QWidget* proprietaire, std::unique_ptr<ISocketRechercheUDP> socket,
                               TSourceCompteur horloge = SourceCompteurSysteme());
  ~TFicheRechercheServeurParUDP() override;

  // Sets the form up: the request from the identity, the grading values,
  // the caption and instruction when given, the parameters, the columns.
  void Preparer(IInformationApplication* identite, const TypeParametresRechercheUDP& parametres,
                const TypeParametresRechercheUDP& defauts, bool avecBase, int32_t nombreNumeros, uint32_t produits,
                uint32_t genres, const QString& captionSelection, const QString& caption, const QString& consigne);
  // Opens the socket, starts the timer and sends the first request; false
  // after showing the failure (the form is then to be closed with cancel).
  bool Demarrer();

  // The timer's tick and a change of the port field (exit), as the form runs them.
  void Tic();
  void SortiePort();
  void Parametrer();
  // Runs the edit action (double click or Enter on the list): closes with
  // OK when the selection button is enabled.
  void ActionEdition();
  // The rows again, the selected server kept.
  void RafraichirListe();

  TRechercheServeurUDP& Recherche() { return FRecherche; }
  const TypeParametresRechercheUDP& Parametres() const { return FRecherche.Parametres(); }
  // The selected server; false when none.
  bool ServeurSelectionne(TypeAffichageServeurUDP& serveur) const;
  bool AvecBase() const { return FAvecBase; }

  QLabel* LabelConsigne() const { return FLabelConsigne; }
  QLineEdit* EditPortUDP() const { return FEditPortUDP; }
  TOvFlatBoutonImage* BoutonParametrage() const { return FBoutonParametrage; }
  TOvSkinListe* ListeServeursUDP() const { return FListe; }
  QPushButton* BoutonCreer() const { return FBoutonCreer; }
  QPushButton* BoutonFermer() const { return FBoutonFermer; }
  QTimer& Minuterie() { return FMinuterie; }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void MettreAJourBoutonCreer();
  // Shows a failure with the timer stopped meanwhile.
  void AfficherEchec(const Exception& e);

  TRechercheServeurUDP FRecherche;
  TypeParametresRechercheUDP FDefauts;
  QTimer FMinuterie;
  bool FAvecBase = true;
  QLabel* FLabelConsigne;
  QLineEdit* FEditPortUDP;
  TOvFlatBoutonImage* FBoutonParametrage;
  TOvSkinListe* FListe;
  QPushButton* FBoutonCreer;
  QPushButton* FBoutonFermer;
};

// Shows the search; true and the chosen server when the user picked one.
// The current parameters are handed back in every case.
bool RechercherServeurParUDP(TypeParametresRechercheUDP& parametres, const TypeParametresRechercheUDP& defauts,
                             IInformationApplication* identite, bool avecBase, int32_t nombreNumeros, uint32_t produits,
                             uint32_t genres, const QString& captionSelection, TypeAffichageServeurUDP& serveur,
                             const QString& caption = QString(), const QString& consigne = QString(),
                             const TFabriqueSocketRechercheUDP& fabrique = {});

}  // namespace orvane
