// The security control panel (TFrameCP_PanneauControleSecuriteClientServeur):
// the tab "Voir les connexions" of the security page. It lists the
// workstations that connected lately to the data server with their
// suspension state and count, sorted by the list's sort column, under the
// caption of the security level; its two buttons refresh the list and lift
// every suspension. It reads only the cache of security parameters, through
// its widget-free model (pages/publication/modele_panneau_controle_securite_client_serveur.h);
// the page binds its two events:
//
//   auto* panneau = new TFrameCP_PanneauControleSecuriteClientServeur(parent);
//   panneau->SurRafraichir = [=](QObject*) { panneau->ChargerDepuisCache(cache); };
//   panneau->SetNiveau(niveau);
//   panneau->ChargerDepuisCache(cache);
//
// Main thread only.
#pragma once

#include "pages/publication/modele_panneau_controle_securite_client_serveur.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/forms/fiches/cadre.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QLabel>

#include <cstdint>

namespace orvane {

class TFrameCP_PanneauControleSecuriteClientServeur;

// One column of the list: its cells drawn by the frame.
class TInfoColonneVelmoSortedStringListIPPosteConnecte : public TOvInfoColonneSuppressionDefinirColonnesAEradiquer {
 public:
  TInfoColonneVelmoSortedStringListIPPosteConnecte(TFrameCP_PanneauControleSecuriteClientServeur* frame,
                                                   TypeColonnePanneauControle colonne)
      : FFrame(frame), FColonne(colonne) {}
  // indexNom: the column's index in ColonnesPanneauControle(); titled by it.
  static TInfoColonneVelmoSortedStringListIPPosteConnecte* CreateCol(
      TFrameCP_PanneauControleSecuriteClientServeur* frame, TOvSkinListe* liste, int32_t indexNom, int32_t largeur,
      const QString& hint);

  void DessinerCellule(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;

 private:
  TFrameCP_PanneauControleSecuriteClientServeur* FFrame;
  TypeColonnePanneauControle FColonne;
};

class TFrameCP_PanneauControleSecuriteClientServeur : public TOvSkinFrame {
 public:
  // The captions, the list (InitialiserListe), the caption label in bold.
  explicit TFrameCP_PanneauControleSecuriteClientServeur(QWidget* proprietaire = nullptr);
  ~TFrameCP_PanneauControleSecuriteClientServeur() override;

  // The cache's level and workstations (none without a cache), then the list rebuilt.
  void ChargerDepuisCache(TGestionCacheParametresSecurite* cache);
  // The caption by level; the sort kind from the list's sort column (an
  // unknown one falls back to the time, and the list's sort with it); one
  // fixed row plus a row per workstation; the four columns, the address
  // column taking the width left.
  void InitialiserListe();
  int32_t NombreEnregistremenIPDansListeIPPosteConnecte(const TypeIPPosteConnecte& poste) const {
    return FModele.NombreEnregistremenIPDansListeIPPosteConnecte(poste);
  }

  int32_t Niveau() const { return FModele.Niveau(); }
  void SetNiveau(int32_t niveau) { FModele.SetNiveau(niveau); }
  uint8_t GenreTri() const { return FModele.GenreTri(); }

  // Fired by the refresh button, then by the emptying button (sender: the frame).
  TNotifyEvent SurRafraichir;
  TNotifyEvent SurViderListeIPSuspendues;

  // Hides the list, fires SurRafraichir, shows the list again.
  void VelmoSpeedButtonRafraichirClick();
  // Fires SurViderListeIPSuspendues, then does what the refresh button does.
  void OvbsSkinButtonViderListeIPSuspendues1Click();
  // The address column takes the list's width less the other shown columns
  // (each with its grid line) and the list's frame.
  void VelmoSortedStringListIPPosteConnecteResize();

  TModelePanneauControleSecuriteClientServeur& Modele() { return FModele; }
  QLabel* LabelDerniereConnexion() const { return FLabelDerniereConnexion; }
  TOvButton* BoutonRafraichir() const { return FBoutonRafraichir; }
  QLabel* LabelIPPosteConnecte() const { return FLabelIPPosteConnecte; }
  TOvSkinListe* Liste() const { return FListe; }
  TOvButton* BoutonViderListeIPSuspendues() const { return FBoutonVider; }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  friend class TInfoColonneVelmoSortedStringListIPPosteConnecte;
  // The row's cell (0 first) of the column, on red for a suspension.
  void DessinerCellule(TypeColonnePanneauControle colonne, const QRect& rectangle, int32_t ligne,
                       TListVelmoDrawState etat);
  // The sort kind of the list's sort column, the list redrawn.
  void LireGenreTri();

  TModelePanneauControleSecuriteClientServeur FModele;
  QLabel* FLabelDerniereConnexion;
  TOvButton* FBoutonRafraichir;
  QLabel* FLabelIPPosteConnecte;
  TOvSkinListe* FListe;
  TOvButton* FBoutonVider;
};

}  // namespace orvane
