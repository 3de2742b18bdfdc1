// The column chooser as its users see it: the dialog in which the user
// picks which columns of a list are shown, in which order, and how many of
// the first shown ones form the grouping levels. It is reached only through
// these interfaces, so that the list panel that opens it never names the
// form class. The graphical application fills InstanciateurFicheChoixColonne
// at start-up; nothing registers it in the interface registry.
//
//   if (InstanciateurFicheChoixColonne) {
//     IPtr<IFicheCPChoixColonne> fiche = InstanciateurFicheChoixColonne->Creer(formeParente);
//     fiche->ConstruireAffichage(descriptifs, 0, titre, false, niveaux, niveauxMax, false);
//     fiche->SetDecorateur(decorateur);
//     if (fiche->ShowModal() == kResultatChoixValide) ...;
//     fiche->RetirerDecorateur();
//   }
//
// Main thread only. Methods are declared in their slot order.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/containers/hash_set.h"
#include "foundation/containers/liste.h"
#include "ui/drawing/aides_affichage.h"
#include "ui/lists/elements/descriptif_colonne.h"
#include "ui/lists/elements/types_transfert.h"
#include "ui/lists/elements/utilitaire_affichage_colonne.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

class QWidget;

namespace orvane {

// ShowModal's answers.
inline constexpr int32_t kResultatChoixValide = 1;
inline constexpr int32_t kResultatChoixAnnule = 2;

// An extra control that a caller embeds in the chooser and that is told of
// the user's choices.
class IDecorateurChoixColonne : public virtual IInterface {
 public:
  OV_INTERFACE(IDecorateurChoixColonne, IInterface, "{9898C731-FA1F-41B7-B9BF-5D61AE467E77}")
  // The control to embed; the chooser parents it. Aligned at the bottom it
  // goes just above the button bar, at the top just below the cumul box.
  virtual QWidget* GetControle() = 0;
  // Whether the decorator follows the choices.
  virtual bool GetAvecSuivi() = 0;
  // After each change, when GetAvecSuivi answered true: the shown column
  // names in shown order and the current number of grouping levels.
  virtual void ColonnesModifiees(const QStringList& noms, int32_t nombreCumuls) = 0;
};

// The chooser. "Shown" means in the transfer panel's destination.
class IFicheCPChoixColonne : public virtual IInterface {
 public:
  OV_INTERFACE(IFicheCPChoixColonne, IInterface, "{E1944340-5C6C-441F-BC61-A5F82ED3A27F}")
  // Loads the descriptors and fills the dialog; the title is its caption.
  virtual void ConstruireAffichage(const std::vector<TypeDescriptifColonne>& descriptifs, int32_t nombreChoix,
                                   const QString& titre, bool avecZeroCumul, int32_t nombreCumuls,
                                   int32_t nombreCumulsMax, bool deuxColonnes) = 0;
  // Shows the default-widths button with this click handler.
  virtual void SetSurLargeursParDefaut(const TNotifyEvent& evenement) = 0;
  // Embeds the decorator's control (nullptr: nothing).
  virtual void SetDecorateur(IDecorateurChoixColonne* decorateur) = 0;
  // Takes the decorator's control out of the dialog and releases it.
  virtual void RetirerDecorateur() = 0;
  // Forgets every descriptor and the display order; the order becomes
  // changeable again.
  virtual void Reinitialiser() = 0;
  // Cumulated columns are those flagged Cumulee instead of the first shown.
  virtual void SetModeCumulee(bool valeur) = 0;
  // Releases what a variant holds (nothing in the standard chooser).
  virtual void Liberer() = 0;
  // Columns of a super-column are handled as their super-column.
  virtual void SetAvecSurcolonnes(bool valeur) = 0;
  virtual void SetSurcolonnes(const TTableSurcolonnes& surcolonnes, bool avecSurcolonnes) = 0;
  // Every known column in display order with its shown flag; the number shown.
  virtual int32_t GetColonnesAffichees(std::vector<std::pair<QString, bool>>& colonnes) = 0;
  // The names of the shown columns in shown order.
  virtual TypeListe<QString> GetNomsColonnesAffichees() = 0;
  // The descriptors with their rank, visibility and cumul flag updated.
  virtual THashSet<TypeDescriptifColonne> GetDescriptifs() = 0;
  virtual int32_t GetNombreCumuls() = 0;
  // The maximum given to ConstruireAffichage.
  virtual int32_t GetNombreCumulsMax() = 0;
  // Every column is fixed, so the order cannot change.
  virtual bool GetOrdreFixe() = 0;
  // The name of the column shown at a 1-based line of one of the lists.
  virtual QString GetNomColonne(TypeListeSelection zone, int32_t ligne) = 0;
  // Owned by the chooser.
  virtual const QStringList& GetColonnesCumulees() = 0;
  // Owned by the chooser.
  virtual const QHash<QString, TypeDescriptifColonne>& GetDescriptifsParNom() = 0;
  // kResultatChoixValide or kResultatChoixAnnule.
  virtual int32_t ShowModal() = 0;
  virtual bool GetModeCumulee() = 0;
};

// Makes choosers.
class IInstanciateurFicheChoixColonne : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurFicheChoixColonne, IInterface, "{B606F973-F13D-4F22-A976-3F7368FEA518}")
  // A standard chooser owned by the given widget.
  virtual IPtr<IFicheCPChoixColonne> Creer(QWidget* proprietaire) = 0;
  // A chooser with one number-of-columns box per given object.
  virtual IPtr<IFicheCPChoixColonne> CreerDynamique(
      QWidget* proprietaire, const std::vector<IPtr<IUtilitaireAffichageColonneDynamique>>& utilitaires) = 0;
};

// The chooser's creator, set by the graphical application's start-up and
// released at its end; empty until then.
extern IPtr<IInstanciateurFicheChoixColonne> InstanciateurFicheChoixColonne;

}  // namespace orvane
