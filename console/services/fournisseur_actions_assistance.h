// The assistance actions and the provider that an entity's banner hands to
// the main window's assistance button: the button shows only while it has
// one and opens the assistance window, which the graphical program
// installs, on the provider's four lists of actions. The actions
// themselves come with the assistance subsystem.
//
//   fenetre->SetFournisseurAssistance(fournisseur);   // null: the button hides
//   OuvrirFicheAssistance(fournisseur);                // the installed window, modal
//   fournisseur = CreerFournisseurAssistance(entite, logo, false);   // by the installed maker
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvane {

// A picture of the drawing toolkit, from the image cache (opaque here).
class TGraphic;
class TEntiteAdministrable;

enum TypeGenreVisibiliteActionAssistance : uint8_t {
  GVAA_Invisible,
  // Shown; the assistance window disables it only in its footer.
  GVAA_VisibleDisabled,
  GVAA_Visible,
};

// A caption colour (0x00BBGGRR) that stands for none.
inline constexpr uint32_t kCouleurActionAucune = 0x1FFFFFFF;

// One action of the assistance window; whoever receives it owns it.
class TActionAssistance {
 public:
  // The picture belongs to the image cache.
  TActionAssistance(const QString& caption, TGraphic* imgAssistance, uint32_t captionClr)
      : FCaption(caption), FImgAssistance(imgAssistance), FCaptionClr(captionClr) {}
  virtual ~TActionAssistance() = default;
  TActionAssistance(const TActionAssistance&) = delete;
  TActionAssistance& operator=(const TActionAssistance&) = delete;

  virtual TypeGenreVisibiliteActionAssistance Visibilite() = 0;
  virtual void Execute() = 0;

  const QString& Caption() const { return FCaption; }
  TGraphic* ImgAssistance() const { return FImgAssistance; }
  // 0x00BBGGRR, or kCouleurActionAucune.
  uint32_t CaptionClr() const { return FCaptionClr; }

 private:
  QString FCaption;
  TGraphic* FImgAssistance;
  uint32_t FCaptionClr;
};

// A current question: a page opened maximised.
class TActionQuestion : public TActionAssistance {
 public:
  TActionQuestion(const QString& caption, TGraphic* imgAssistance, uint32_t captionClr, const QString& url)
      : TActionAssistance(caption, imgAssistance, captionClr), FUrl(url) {}
  TypeGenreVisibiliteActionAssistance Visibilite() override { return GVAA_Visible; }
  // Raises the launcher's error when the opener cannot start.
  void Execute() override;
  const QString& Url() const { return FUrl; }

 private:
  QString FUrl;
};

// An answer (a knowledge page).
class TActionReponse : public TActionAssistance {
 public:
  using TActionAssistance::TActionAssistance;
};

// A personalised service.
class TActionService : public TActionAssistance {
 public:
  using TActionAssistance::TActionAssistance;
};

// A link of the window's footer.
class TActionFooter : public TActionAssistance {
 public:
  enum TypeCtrlFooter : uint8_t {
    // A flat picture button, the caption as its hint.
    cfFlat,
    // A hyperlink label.
    cfLien,
  };
  TActionFooter(const QString& caption, TGraphic* imgAssistance, uint32_t captionClr, TypeCtrlFooter ctrlFooter)
      : TActionAssistance(caption, imgAssistance, captionClr), FCtrlFooter(ctrlFooter) {}
  TypeCtrlFooter CtrlFooter() const { return FCtrlFooter; }

 private:
  TypeCtrlFooter FCtrlFooter;
};

template <class T>
using TypeActionsAssistance = std::vector<std::unique_ptr<T>>;

// Each call makes new actions, owned by the caller.
class IFournisseurActionsAssistance : public virtual IInterface {
 public:
  OV_INTERFACE(IFournisseurActionsAssistance, IInterface, "{373B28FD-6C1C-40D1-9FED-C7E4196BC354}")
  // The image-cache name of the picture at the right of the window's header.
  virtual QString NomImageEntete() = 0;
  virtual TypeActionsAssistance<TActionQuestion> Questions() = 0;
  virtual TypeActionsAssistance<TActionReponse> Reponses() = 0;
  virtual TypeActionsAssistance<TActionService> Services() = 0;
  virtual TypeActionsAssistance<TActionFooter> ActionsFooter() = 0;
};

// Shows the assistance window modally on the provider's actions.
using TypeOuvertureFicheAssistance = std::function<void(IFournisseurActionsAssistance* fournisseur)>;
// Installs the window; returns the previous one.
TypeOuvertureFicheAssistance InstallerOuvertureFicheAssistance(TypeOuvertureFicheAssistance ouverture);
// The installed window on the provider; nothing without a provider or
// without an installed window.
void OuvrirFicheAssistance(IFournisseurActionsAssistance* fournisseur);

// Makes the provider of an entity's banner: the header picture's name, and
// whether the entity is the list of remote servers.
using TypeFabriqueFournisseurAssistance = std::function<IPtr<IFournisseurActionsAssistance>(
    TEntiteAdministrable* entite, const QString& nomImageEntete, bool listeServeurs)>;
// Installs the maker; returns the previous one.
TypeFabriqueFournisseurAssistance InstallerFabriqueFournisseurAssistance(TypeFabriqueFournisseurAssistance fabrique);
// The installed maker's provider; none without a maker.
IPtr<IFournisseurActionsAssistance> CreerFournisseurAssistance(TEntiteAdministrable* entite,
                                                               const QString& nomImageEntete, bool listeServeurs);

}  // namespace orvane
