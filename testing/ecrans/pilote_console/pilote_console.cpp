// The console's driver for the end-to-end scenarios: a shared library that a
// test preloads (LD_PRELOAD) into the program it starts, so that the
// program stays the one the build gives the user. At the application's
// construction it reads the scenario named by OV_PILOTE_SCENARIO and plays
// its steps on the main thread as a user would (mouse and key events posted
// to the widgets), while it writes to the file named by OV_PILOTE_JOURNAL,
// one JSON object a line, every window shown, painted and hidden, each
// step's outcome and what it read, with the milliseconds since its start:
//
//   {"etapes": [
//     {"action": "onglets", "texte": "Tester l'envoi d'e-mails", "delai_ms": 60000},
//     {"action": "cliquer", "texte": "Tester l'envoi d'e-mails"},
//     {"action": "saisir", "fenetre": "Tester l'envoi d'e-mails", "texte": "essai@lycee.fr"},
//     {"action": "touche", "touche": "Entree"},
//     {"action": "apparue", "classe": "TOvMerePatience"},
//     {"action": "lire"}]}
//
//   {"t":812,"evenement":"fenetre","titre":"…","classe":"orvane::TOvMerePatience","modale":true,"textes":[…]}
//   {"t":815,"evenement":"peinte","titre":"…","classe":"…"}
//   {"t":990,"evenement":"etape","etape":3,"action":"touche","resultat":"ok"}
//
// The steps: "attendre" a visible control or window, "absent" until there
// is none, "apparue" once a window of the class (its title holding the
// text) was shown since the previous step began, "cliquer" a
// control, "onglets" (clicks down the page-tab bar until a control shows
// the text), "saisir" a text in a field (the one after the control that
// shows "apres", else the focused one, else the first), "touche" ("Echap"
// or "Entree" to the focused control), "lire" (writes the visible controls).
// A control is the one that shows "texte" (a part of it, the whole caption
// for a click), bears the object name "nom" and is of the class "classe"
// (the end of its name), in the windows whose title holds "fenetre"; with
// "apres", the first such control after the one that shows that text.
// A step waits for what it acts on for at most its "delai_ms" (10 s by
// default). After the last step, or a step that ran out of time, it writes
// {"evenement":"fin"} and closes every window, which ends the program. It
// links Qt alone (never the project's libraries, whose singletons the
// program holds) and is built without the sanitizers, so that it loads into
// any process the test starts the program through (setpriv): it acts only
// in a widget application, and takes itself out of the environment of the
// processes the program starts.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>

namespace {

constexpr int kIntervalleMs = 20;
constexpr int kDelaiParDefautMs = 10'000;
// The page-tab bar: a step down it, and how long a click's page is given
// to settle before the next position.
constexpr int kPasOngletsPx = 12;
constexpr int kRepitOngletMs = 150;
// The class of the page-tab bar, as its type information names it.
constexpr char kClasseBarreOnglets[] = "TOvControleCollectionAffichageAS";

QString Classe(const QObject* objet) {
  const char* brut = typeid(*objet).name();
  int etat = 0;
  std::unique_ptr<char, decltype(&std::free)> nom(abi::__cxa_demangle(brut, nullptr, nullptr, &etat), &std::free);
  return QString::fromLatin1(etat == 0 && nom ? nom.get() : brut);
}

// A caption without its mnemonic marks.
QString SansMnemonique(QString texte) {
  texte.replace(u"&&"_qs, u"\x01"_qs);
  texte.remove(u'&');
  texte.replace(u"\x01"_qs, u"&"_qs);
  return texte;
}

// What a control shows: its caption, text or title.
QString TexteDe(const QWidget* w) {
  if (w->isWindow() && !w->windowTitle().isEmpty()) return w->windowTitle();
  if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return SansMnemonique(b->text());
  if (const auto* g = qobject_cast<const QGroupBox*>(w)) return SansMnemonique(g->title());
  if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
  return QString();
}

QList<QWidget*> FenetresVisibles() {
  QList<QWidget*> fenetres;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) fenetres << w;
  return fenetres;
}

// The visible controls of a window, in the order of the widget tree (creation order).
QList<QWidget*> ControlesVisibles(QWidget* fenetre) {
  QList<QWidget*> controles;
  for (QWidget* w : fenetre->findChildren<QWidget*>())
    if (w->isVisible() && w->window() == fenetre) controles << w;
  return controles;
}

QJsonObject DescriptionFenetre(QWidget* fenetre) {
  QJsonArray textes;
  for (QWidget* w : ControlesVisibles(fenetre)) {
    const QString t = TexteDe(w);
    if (!t.isEmpty()) textes.append(t);
  }
  return {{u"titre"_qs, fenetre->windowTitle()},
          {u"classe"_qs, Classe(fenetre)},
          {u"modale"_qs, fenetre->isModal()},
          {u"textes"_qs, textes}};
}

QJsonObject DescriptionControle(QWidget* w) {
  QJsonObject d{{u"classe"_qs, Classe(w)}, {u"texte"_qs, TexteDe(w)}, {u"actif"_qs, w->isEnabled()}};
  if (!w->objectName().isEmpty()) d.insert(u"nom"_qs, w->objectName());
  if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
    d.insert(u"coche"_qs, b->isChecked());
  if (const auto* g = qobject_cast<const QGroupBox*>(w); g && g->isCheckable()) d.insert(u"coche"_qs, g->isChecked());
  return d;
}

// Whether a modal window other than the control's own keeps the user from it.
bool Bloque(const QWidget* w) {
  const QWidget* modale = QApplication::activeModalWidget();
  return modale && w->window() != modale && !modale->isAncestorOf(w);
}

void Cliquer(QWidget* cible, const QPoint& point) {
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QCoreApplication::postEvent(
        cible, new QMouseEvent(type, QPointF(point), QPointF(cible->mapToGlobal(point)), Qt::LeftButton,
                               type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
  }
}

void Frapper(QWidget* cible, int touche, const QString& texte = QString()) {
  QCoreApplication::postEvent(cible, new QKeyEvent(QEvent::KeyPress, touche, Qt::NoModifier, texte));
  QCoreApplication::postEvent(cible, new QKeyEvent(QEvent::KeyRelease, touche, Qt::NoModifier, texte));
}

class TPiloteConsole : public QObject {
 public:
  TPiloteConsole(const QJsonArray& etapes, const QString& journal) : QObject(qApp), FEtapes(etapes), FJournal(journal) {
    FJournal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    FHorloge.start();
    qApp->installEventFilter(this);
    FMinuterie.setInterval(kIntervalleMs);
    connect(&FMinuterie, &QTimer::timeout, this, [this] { Tic(); });
    FMinuterie.start();
    Ecrire({{u"evenement"_qs, u"debut"_qs}, {u"etapes"_qs, static_cast<int>(FEtapes.size())}});
  }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (!objet->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(objet);
    switch (evenement->type()) {
      case QEvent::Show:
        if (w->isWindow()) {
          FDernierMouvement = FHorloge.elapsed();
          FApparues.append({Classe(w), w->windowTitle(), FHorloge.elapsed()});
          Noter(u"fenetre"_qs, w, DescriptionFenetre(w));
        }
        break;
      case QEvent::Hide:
        if (w->isWindow()) {
          FDernierMouvement = FHorloge.elapsed();
          Noter(u"cachee"_qs, w, {});
        }
        break;
      case QEvent::Paint:
        if (!FPeintes.contains(w->window())) {
          FPeintes.insert(w->window());
          Noter(u"peinte"_qs, w->window(), {});
        }
        break;
      default: break;
    }
    return false;
  }

 private:
  void Ecrire(QJsonObject ligne) {
    ligne.insert(u"t"_qs, static_cast<qint64>(FHorloge.elapsed()));
    FJournal.write(QJsonDocument(ligne).toJson(QJsonDocument::Compact) + '\n');
  }

  void Noter(const QString& evenement, QWidget* fenetre, QJsonObject ligne) {
    ligne.insert(u"evenement"_qs, evenement);
    ligne.insert(u"titre"_qs, fenetre->windowTitle());
    ligne.insert(u"classe"_qs, Classe(fenetre));
    // A window shown again is painted again.
    if (evenement == u"cachee"_qs) FPeintes.remove(fenetre);
    Ecrire(ligne);
  }

  const QJsonObject Etape() const { return FEtapes.at(FIndice).toObject(); }

  // The windows a step looks in: the one whose title holds "fenetre", else all.
  QList<QWidget*> Fenetres() const {
    const QString titre = Etape().value(u"fenetre"_qs).toString();
    QList<QWidget*> fenetres;
    for (QWidget* f : FenetresVisibles())
      if (titre.isEmpty() || f->windowTitle().contains(titre)) fenetres << f;
    return fenetres;
  }

  // Whether the control is the step's: it shows the step's "texte" (the
  // whole caption, or part of it unless exact), bears its object name
  // "nom", is of its class "classe" (the end of its name); what the step
  // does not give is not looked at.
  bool Correspond(const QWidget* w, const QJsonObject& e, bool exact) const {
    const QString texte = e.value(u"texte"_qs).toString();
    const QString nom = e.value(u"nom"_qs).toString();
    const QString classe = e.value(u"classe"_qs).toString();
    if (texte.isEmpty() && nom.isEmpty() && classe.isEmpty()) return false;
    if (!nom.isEmpty() && w->objectName() != nom) return false;
    if (!classe.isEmpty() && !Classe(w).endsWith(classe)) return false;
    if (texte.isEmpty()) return true;
    const QString t = TexteDe(w);
    return exact ? t == texte : t.contains(texte);
  }

  // The step's visible control (or window), else null; with "apres", the
  // first that follows, in its window, the control showing that text.
  QWidget* Trouver(const QJsonObject& e, bool exact) const {
    const QString apres = e.value(u"apres"_qs).toString();
    for (QWidget* f : Fenetres()) {
      if (apres.isEmpty() && Correspond(f, e, exact)) return f;
      bool vu = apres.isEmpty();
      for (QWidget* w : ControlesVisibles(f)) {
        if (vu && Correspond(w, e, exact)) return w;
        vu = vu || TexteDe(w).contains(apres);
      }
    }
    return nullptr;
  }

  void Tic() {
    if (FIndice >= FEtapes.size()) return Finir(true);
    if (!FEtapeCommencee) {
      FEtapeCommencee = true;
      FDebutEtapePrecedente = FDebutEtape;
      FDebutEtape = FHorloge.elapsed();
      FPositionOnglet = -1;
    }
    const QJsonObject e = Etape();
    if (Jouer(e)) {
      QJsonObject ligne = std::exchange(FDetails, {});
      ligne.insert(u"evenement"_qs, u"etape"_qs);
      ligne.insert(u"etape"_qs, static_cast<int>(FIndice));
      ligne.insert(u"action"_qs, e.value(u"action"_qs));
      ligne.insert(u"resultat"_qs, u"ok"_qs);
      Ecrire(ligne);
      ++FIndice;
      FEtapeCommencee = false;
      return;
    }
    if (FHorloge.elapsed() - FDebutEtape > e.value(u"delai_ms"_qs).toInt(kDelaiParDefautMs)) {
      QJsonArray fenetres;
      for (QWidget* f : FenetresVisibles()) fenetres.append(DescriptionFenetre(f));
      Ecrire({{u"evenement"_qs, u"etape"_qs},
              {u"etape"_qs, static_cast<int>(FIndice)},
              {u"action"_qs, e.value(u"action"_qs)},
              {u"resultat"_qs, u"delai"_qs},
              {u"fenetres"_qs, fenetres}});
      Finir(false);
    }
  }

  // One look at the step: true once it is done.
  bool Jouer(const QJsonObject& e) {
    const QString action = e.value(u"action"_qs).toString();
    const QString texte = e.value(u"texte"_qs).toString();
    if (action == u"attendre"_qs) return Trouver(e, false) != nullptr;
    if (action == u"absent"_qs) return Trouver(e, false) == nullptr;
    if (action == u"apparue"_qs) {
      for (const TApparition& a : FApparues)
        if (a.Instant >= FDebutEtapePrecedente && a.Classe.endsWith(e.value(u"classe"_qs).toString()) &&
            a.Titre.contains(texte))
          return true;
      return false;
    }
    if (action == u"cliquer"_qs) {
      QWidget* w = Trouver(e, true);
      if (!w || !w->isEnabled() || Bloque(w)) return false;
      Cliquer(w, w->rect().center());
      return true;
    }
    if (action == u"onglets"_qs) return ParcourirOnglets(texte);
    if (action == u"saisir"_qs) return Saisir(e);
    if (action == u"touche"_qs) return Toucher(e);
    if (action == u"lire"_qs) {
      QJsonArray fenetres;
      for (QWidget* f : Fenetres()) {
        QJsonArray controles;
        for (QWidget* w : ControlesVisibles(f)) controles.append(DescriptionControle(w));
        QJsonObject d = DescriptionFenetre(f);
        d.insert(u"controles"_qs, controles);
        fenetres.append(d);
      }
      Ecrire({{u"evenement"_qs, u"lecture"_qs}, {u"etape"_qs, static_cast<int>(FIndice)}, {u"fenetres"_qs, fenetres}});
      return true;
    }
    // An unknown action ends the run.
    Ecrire({{u"evenement"_qs, u"action_inconnue"_qs}, {u"action"_qs, action}});
    Finir(false);
    return false;
  }

  // Clicks down the page-tab bar, one position at a time, until the text
  // shows; each click's page is given time to settle (no window shown or
  // hidden meanwhile) before the next.
  bool ParcourirOnglets(const QString& texte) {
    if (Trouver({{u"texte"_qs, texte}}, true)) {
      FDetails = {{u"position"_qs, FPositionOnglet}};
      return true;
    }
    QWidget* barre = nullptr;
    for (QWidget* f : FenetresVisibles())
      for (QWidget* w : ControlesVisibles(f))
        if (!barre && Classe(w).endsWith(QLatin1String(kClasseBarreOnglets))) barre = w;
    if (!barre || !barre->isEnabled() || Bloque(barre)) return false;
    if (FHorloge.elapsed() - std::max(FDernierClicOnglet, FDernierMouvement) < kRepitOngletMs) return false;
    FPositionOnglet = FPositionOnglet < 0 ? kPasOngletsPx / 2 : FPositionOnglet + kPasOngletsPx;
    if (FPositionOnglet >= barre->height()) FPositionOnglet = kPasOngletsPx / 2;
    Cliquer(barre, QPoint(barre->width() / 2, FPositionOnglet));
    FDernierClicOnglet = FHorloge.elapsed();
    return false;
  }

  // Types the text into a field: the one that follows the control showing
  // "apres" in its window, else the focused field, else the window's first.
  bool Saisir(const QJsonObject& e) {
    const QString apres = e.value(u"apres"_qs).toString();
    QWidget* champ = nullptr;
    const auto estChamp = [](QWidget* w) {
      return (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) && w->isEnabled();
    };
    for (QWidget* f : Fenetres()) {
      bool vu = apres.isEmpty();
      for (QWidget* w : ControlesVisibles(f)) {
        if (!vu) {
          vu = TexteDe(w).contains(apres);
          continue;
        }
        if (estChamp(w) && qobject_cast<QLineEdit*>(w) && qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
        if (estChamp(w) && (!champ || (apres.isEmpty() && w->hasFocus()))) {
          champ = w;
          if (!apres.isEmpty()) break;
        }
      }
      if (champ) break;
    }
    if (!champ || Bloque(champ)) return false;
    champ->setFocus(Qt::OtherFocusReason);
    if (auto* l = qobject_cast<QLineEdit*>(champ)) l->selectAll();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(champ)) s->selectAll();
    for (const QChar c : e.value(u"texte"_qs).toString()) Frapper(champ, 0, QString(c));
    return true;
  }

  // A key to the focused control of a window, what a user's key reaches:
  // the window of the step's control, else the one its title names, else
  // the active modal window, else the active window.
  bool Toucher(const QJsonObject& e) {
    QWidget* cible = nullptr;
    if (e.contains(u"texte"_qs) || e.contains(u"nom"_qs) || e.contains(u"classe"_qs)) {
      if (QWidget* w = Trouver(e, false)) cible = w->window();
    } else if (e.contains(u"fenetre"_qs)) {
      if (const QList<QWidget*> fenetres = Fenetres(); !fenetres.isEmpty()) cible = fenetres.first();
    } else {
      cible = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    }
    if (!cible) return false;
    if (QWidget* focus = cible->focusWidget(); focus && focus->isVisible()) cible = focus;
    const bool echap = e.value(u"touche"_qs).toString() == u"Echap"_qs;
    Frapper(cible, echap ? Qt::Key_Escape : Qt::Key_Return, echap ? u"\x1b"_qs : u"\r"_qs);
    return true;
  }

  void Finir(bool reussi) {
    if (FFini) return;
    FFini = true;
    FMinuterie.stop();
    Ecrire({{u"evenement"_qs, u"fin"_qs}, {u"reussi"_qs, reussi}, {u"etape"_qs, static_cast<int>(FIndice)}});
    // Modal windows first, each in its own loop; then the main window, which ends the program.
    QTimer::singleShot(0, qApp, [] {
      if (QWidget* modale = QApplication::activeModalWidget())
        if (auto* d = qobject_cast<QDialog*>(modale)) d->reject();
      QApplication::closeAllWindows();
    });
  }

  QJsonArray FEtapes;
  QFile FJournal;
  QElapsedTimer FHorloge;
  QTimer FMinuterie;
  QSet<QWidget*> FPeintes;
  // The windows shown so far.
  struct TApparition {
    QString Classe;
    QString Titre;
    qint64 Instant;
  };
  QList<TApparition> FApparues;
  qsizetype FIndice = 0;
  bool FEtapeCommencee = false;
  bool FFini = false;
  qint64 FDebutEtape = 0;
  qint64 FDebutEtapePrecedente = 0;
  int FPositionOnglet = -1;
  qint64 FDernierClicOnglet = 0;
  // When a window was last shown or hidden.
  qint64 FDernierMouvement = 0;
  // What the step played adds to its line.
  QJsonObject FDetails;
};

void DemarrerPilote() {
  // Only in the program's widget application; its children start without the driver.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  const QString scenario = qEnvironmentVariable("OV_PILOTE_SCENARIO");
  const QString journal = qEnvironmentVariable("OV_PILOTE_JOURNAL");
  qunsetenv("LD_PRELOAD");
  qunsetenv("OV_PILOTE_SCENARIO");
  qunsetenv("OV_PILOTE_JOURNAL");
  QFile f(scenario);
  if (scenario.isEmpty() || journal.isEmpty() || !f.open(QIODevice::ReadOnly)) return;
  new TPiloteConsole(QJsonDocument::fromJson(f.readAll()).object().value(u"etapes"_qs).toArray(), journal);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(DemarrerPilote)
