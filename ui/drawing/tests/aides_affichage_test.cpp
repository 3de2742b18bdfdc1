/*
 * Checks the drawing and widget helpers by their effects. Captions and the debug outline are
 * painted on in-memory images, whose pixels are read once the painter has gone out of scope.
 * Activation, screen rectangles and event relaying are checked on small widget trees built in the
 * test. The caption rectangle is state handed from one call to the next: a call receives what the
 * last one covered and leaves there what it covers itself.
 */
#include "ui/drawing/aides_affichage.h"

#include "ui/drawing/skin/couleurs_skin.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Counts pixels whose grey level is under 128, leaving out those inside horsDe. A default QRect is
// empty and contains no point, so passing QRect() counts over the whole image.
int32_t PixelsSombres(const QImage& image, const QRect& horsDe) {
  int32_t n = 0;
  for (int32_t y = 0; y < image.height(); ++y)
    for (int32_t x = 0; x < image.width(); ++x)
      if (!horsDe.contains(x, y) && qGray(image.pixel(x, y)) < 128) ++n;
  return n;
}

TEST(AidesAffichage, UneLegendePlusCourteEffaceLaPrecedente) {
  QImage image(300, 40, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QRect precedent;
  {
    // The inner scope ends the painter before the image is read: pixels are only inspected once
    // painting on them is finished.
    QPainter peintre(&image);
    DessinerShowCaption(peintre, clWhite, image.rect(), u"Une légende nettement plus longue"_qs, 2, 2, pcfDefault,
                        precedent);
  }
  // Kept as a copy because the next call overwrites precedent, and the two widths are compared
  // afterwards.
  const QRect longue = precedent;
  EXPECT_GT(PixelsSombres(image, QRect()), 0);
  EXPECT_EQ(PixelsSombres(image, longue), 0);
  {
    QPainter peintre(&image);
    DessinerShowCaption(peintre, clWhite, image.rect(), u"Court"_qs, 2, 2, pcfMainInformation, precedent);
  }
  EXPECT_LT(precedent.width(), longue.width());
  EXPECT_GT(PixelsSombres(image, QRect()), 0);
  // The new rectangle is narrower than the old one, so dark pixels left by the longer caption
  // would be found outside it.
  EXPECT_EQ(PixelsSombres(image, precedent), 0) << "rien de l'ancienne légende";
  // Centred both ways, inside the narrowed client area.
  EXPECT_NEAR(precedent.center().x(), 150, 2);
  EXPECT_NEAR(precedent.center().y(), 20, 2);
  {
    QPainter peintre(&image);
    DessinerShowCaption(peintre, clWhite, image.rect(), QString(), 2, 2, pcfDefault, precedent);
  }
  // An empty caption leaves an empty rectangle, so a following call has nothing to erase.
  EXPECT_TRUE(precedent.isEmpty());
}

TEST(AidesAffichage, LegendeAligneeDansLaZoneReduite) {
  QImage image(200, 50, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter peintre(&image);
  QRect r;
  DessinerShowCaption(peintre, clWhite, image.rect(), u"abc"_qs, 0, 0, pcfDefault, r);
  // The area is narrowed by 2 pixels on the left and right and not at all in height. Alignment 0,
  // 0 therefore starts at (2, 0). Alignment 1, 1 ends at column 200 - 2 - 1 = 197 and row 50 - 1 =
  // 49, because QRect::right and bottom are inclusive.
  EXPECT_EQ(r.topLeft(), QPoint(2, 0));
  DessinerShowCaption(peintre, clWhite, image.rect(), u"abc"_qs, 1, 1, pcfDefault, r);
  EXPECT_EQ(r.right(), 197);
  EXPECT_EQ(r.bottom(), 49);
}

// A panel that hands its state down itself.
class TPanneauTransmetteur : public QWidget, public ITransmetteurActivable {
 public:
  explicit TPanneauTransmetteur(QWidget* parent) : QWidget(parent), FTransmetteur(this) {}
  int32_t QueryInterface(const TGUID&, void** objet) override {
    *objet = nullptr;
    return E_NOINTERFACE;
  }
  // The constant -1 means nothing is counted: the panel's lifetime follows its Qt parent or its
  // scope, not the interface pointers to it.
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  TNotifyEvent GetSurActivationB() override { return FTransmetteur.GetSurActivationB(); }
  void SetSurActivationB(const TNotifyEvent& e) override { FTransmetteur.SetSurActivationB(e); }
  void MAJActivationDesDescandants(bool activation) override { FTransmetteur.MAJActivationDesDescandants(activation); }

 private:
  TOvTransmetteurActivation FTransmetteur;
};

TEST(AidesAffichage, ActivationTransmiseAuxDescendants) {
  QWidget racine;
  TPanneauTransmetteur panneau(&racine);
  auto* bouton = new QPushButton(&panneau);
  auto* groupe = new QWidget(&panneau);
  auto* profond = new QPushButton(groupe);
  auto* ignore = new QPushButton(&panneau);
  auto* imbrique = new TPanneauTransmetteur(&panneau);
  auto* dansImbrique = new QPushButton(imbrique);
  int32_t appels = 0;
  bool enfantsActifsALAppel = false;
  QObject* emetteur = nullptr;
  // The handler samples the children while it runs, which proves that they are enabled before the
  // event is raised and not after it.
  panneau.SetSurActivationB([&](QObject* sender) {
    ++appels;
    emetteur = sender;
    enfantsActifsALAppel = bouton->isEnabled() && profond->isEnabled();
  });

  TransmettreActivation(&panneau, false, {ignore});
  EXPECT_FALSE(bouton->isEnabled());
  EXPECT_FALSE(profond->isEnabled());
  EXPECT_TRUE(ignore->isEnabled());
  // isEnabled is also false for a child whose parent is disabled. Only WA_ForceDisabled tells a
  // widget that was disabled itself from one that inherits the state.
  EXPECT_FALSE(imbrique->isEnabled());
  // The nested propagator is not walked into: its child is only disabled
  // through it.
  EXPECT_FALSE(dansImbrique->testAttribute(Qt::WA_ForceDisabled));

  panneau.MAJActivationDesDescandants(false);
  // Deactivation raises no event; the activation that follows raises exactly one. Without an
  // exclusion list, ignore is disabled as well.
  EXPECT_EQ(appels, 0);
  EXPECT_FALSE(ignore->isEnabled());
  panneau.MAJActivationDesDescandants(true);
  EXPECT_EQ(appels, 1);
  EXPECT_TRUE(enfantsActifsALAppel);
  EXPECT_EQ(emetteur, &panneau);
  EXPECT_TRUE(dansImbrique->isEnabled());
}

TEST(AidesAffichage, Mesures) {
  QFont police(u"DejaVu Sans"_qs, 10);
  EXPECT_EQ(TOvRetaillageObjet::LargeurTexteSelonPolice(police, QString()), 0);
  EXPECT_GT(TOvRetaillageObjet::LargeurTexteSelonPolice(police, u"abc"_qs), 0);

  QWidget fenetre;
  fenetre.setGeometry(100, 50, 300, 200);
  auto* enfant = new QWidget(&fenetre);
  enfant->setGeometry(10, 20, 30, 40);
  fenetre.show();
  // Read after show(), since the window system may place the window elsewhere than at (100, 50).
  // The expected rectangle is built from the real origin.
  const QPoint origine = fenetre.mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(RectangleEcranControle(enfant), QRect(origine + QPoint(10, 20), QSize(30, 40)));
  QWidget seul;
  seul.setGeometry(5, 6, 7, 8);
  // A widget without a parent already has its geometry in screen coordinates, so no offset is
  // added.
  EXPECT_EQ(RectangleEcranControle(&seul), QRect(5, 6, 7, 8));
}

class IEcouteur : public virtual IInterface {
 public:
  OV_INTERFACE(IEcouteur, IInterface, "{0C7B3B5E-2F5D-4A7B-9C55-6C1E4D2E7A10}")
  virtual void Notifier(QObject* sender) = 0;
};

class TEcouteur : public IEcouteur {
 public:
  int32_t QueryInterface(const TGUID& iid, void** objet) override {
    *objet = iid == IEcouteur::IID ? static_cast<IEcouteur*>(this) : nullptr;
    return *objet ? S_OK : E_NOINTERFACE;
  }
  // Counts without ever deleting: the listener lives on the stack, and the test reads FCompte to
  // see who still holds it.
  int32_t _AddRef() override { return ++FCompte; }
  int32_t _Release() override { return --FCompte; }
  void Notifier(QObject* sender) override { Recu = sender; }
  QObject* Recu = nullptr;
  int32_t FCompte = 0;
};

TEST(AidesAffichage, EvenementRelayeALInterface) {
  TEcouteur ecouteur;
  TNotifyEvent evenement;
  {
    QWidget controle;
    evenement = CreerForwardNotifyEvent<IEcouteur>(&controle, IPtr<IEcouteur>(&ecouteur), &IEcouteur::Notifier);
    // The temporary IPtr is gone by now, so the one remaining reference belongs to the relay.
    EXPECT_EQ(ecouteur.FCompte, 1);
    evenement(&controle);
    EXPECT_EQ(ecouteur.Recu, &controle);
  }
  // Freed with its control, which let the listener go.
  EXPECT_EQ(ecouteur.FCompte, 0);
  ecouteur.Recu = nullptr;
  evenement(nullptr);
  EXPECT_EQ(ecouteur.Recu, nullptr);
}

class TSourceEssai : public ISourcePressePapiers {
 public:
  explicit TSourceEssai(QImage image) : FImage(std::move(image)) {}
  QImage Image() const override { return FImage; }

 private:
  QImage FImage;
};

TEST(AidesAffichage, ImageDuPressePapiers) {
  // A null QImage stands for a clipboard without a picture and must give a null result, not an
  // empty graphic.
  TOvClipboard::FixerSource(std::make_shared<TSourceEssai>(QImage()));
  EXPECT_EQ(TOvClipboard::CreateGraphicFromClipboard(), nullptr) << "du texte, pas d'image";
  QImage image(4, 3, QImage::Format_ARGB32);
  image.fill(Qt::red);
  TOvClipboard::FixerSource(std::make_shared<TSourceEssai>(image));
  const std::unique_ptr<TGraphic> lu = TOvClipboard::CreateGraphicFromClipboard();
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->Image(), image);
  // The source is set through a static function and outlives the test, so it is put back to null
  // for the tests that follow.
  TOvClipboard::FixerSource(nullptr);
}

TEST(AidesAffichage, ContourDebug) {
  QWidget controle;
  controle.setObjectName(u"Panneau1"_qs);
  controle.setGeometry(1, 2, 60, 30);
  // The options are bits: 1 writes the name and class, 2 the geometry, 3 both joined. With 2 alone
  // the text keeps its leading ", ".
  struct Cas {
    int32_t options;
    QString attendu;
  };
  for (const Cas& c : std::vector<Cas>{
           {1, u"Panneau1: QWidget"_qs},
           {2, u", Left: 1, Top: 2, Width: 60, Height: 30"_qs},
           {3, u"Panneau1: QWidget, Left: 1, Top: 2, Width: 60, Height: 30"_qs},
           {0, QString()},
       })
    EXPECT_EQ(TexteContourDebug(&controle, c.options), c.attendu) << c.options;
  QImage image(60, 30, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter peintre(&image);
    DessinerContourDebug(peintre, &controle, 0, 0, 0);
  }
  int32_t marques = 0;
  for (int32_t x = 0; x < 60; ++x) marques += image.pixelColor(x, 0) != QColor(Qt::white) ? 1 : 0;
  // Of the 60 pixels in the top row, a solid line would mark all and a missing one none. A count
  // between 10 and 50 can only be a broken line.
  EXPECT_GT(marques, 10) << "cadre pointillé";
  EXPECT_LT(marques, 50);
  EXPECT_EQ(image.pixelColor(30, 15), QColor(Qt::white));
}

}  // namespace
}  // namespace orvane
