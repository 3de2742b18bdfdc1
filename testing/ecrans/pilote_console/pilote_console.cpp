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
// default). "explorer" tries, one after the other, every visible enabled
// control of its container (the step's control, else the window its title
// names): each button and box clicked (a check box twice, back to its
// state), each drop-down list opened then left by Escape, each link of a
// label followed, each item of the menus "menus" of the menu bar and of
// the context menus of its lists chosen, but none whose caption (or link,
// by its start) is among "exclus"; after each try it waits until the
// program settles (no wait cursor, no window shown or hidden for a moment),
// explores every new window one level down (its controls but those of
// "fermants", which close it; a window of a class of "non_explorees" is
// only looked at) and leaves it by Escape, by its cancel
// button ("Annuler", "Fermer", "Interrompre", a reject role) when Escape
// does not close it; with "fenetre_entiere", the container is the
// control's window. "sortir" leaves that way the window of the step's
// control, and then every window it leads to. "fermer" sends the window the step
// names the close event of its close box, which ends the program. Every
// try is a line {"evenement":"essai"}; what the driver sees wrong in a
// shown window, after each try and each step, is a line
// {"evenement":"constat","genre":…} naming the window, the control and
// the step (the scenario's "uniques" are classes of windows never shown
// twice at once): "deborde" (a control past the window's client area),
// "comprime" (smaller than its minimum size), "texte_coupe" (a word-wrapped
// label, or an HTML viewer with no scroll bar, whose text needs more
// height than it has at its width), "double" (two windows of the same
// class and title at once), "echap_sans_effet" (a window with a cancel
// button that Escape left open), "reste" (a window that neither
// closed), "saisie_refusee" (a window that Escape, or its cancel button's
// click, sent again while it reached nothing, did not reach in 10 s: the
// program keeps input from its windows while it waits for a server);
// each fact once. A watchdog thread that sees the main thread's
// tick stop for 5 s writes {"evenement":"bloque"} with the active window
// and the step, and ends the process with code 3. After the last step, or
// a step that ran out of time, it writes {"evenement":"fin"} and closes
// every window, which ends the program. It
// links Qt alone (never the project's libraries, whose singletons the
// program holds) and is built without the sanitizers, so that it loads into
// any process the test starts the program through (setpriv): it acts only
// in a widget application, and takes itself out of the environment of the
// processes the program starts.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
// The explorer: how long the program stays still (no wait cursor, no
// window shown or hidden) before a try's outcome is looked at, at most how
// long it is waited for, how long a window has to go once Escape or its
// cancel button's click reached it (then at most, while the program is
// busy), how often one that reached nothing is sent again, and a list or
// menu to open.
constexpr int kCalmeMs = 150;
constexpr int kCalmeFinalMs = 1'000;
constexpr int kDelaiCalmeMs = 20'000;
constexpr int kDelaiSortieMs = 2'000;
constexpr int kDelaiSortieMaxMs = 10'000;
constexpr int kRenvoiMs = 250;
constexpr int kDelaiMenuMs = 3'000;
constexpr int kDelaiSansMenuMs = 1'000;
// The tries of one window at most (its controls appear as its tries show them).
constexpr qsizetype kEssaisMax = 400;
// The watchdog: the main thread's silence that ends the process, with that code.
constexpr int kSilenceMs = 5'000;
constexpr int kCodeBloque = 3;
// The captions of a window's cancel button.
const QStringList kAnnulations = {u"Annuler"_qs, u"Fermer"_qs, u"Interrompre"_qs};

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

// Whether the widget lies in the content of a scroll area, which may run past it.
bool DansDefilement(const QWidget* w, const QWidget* fenetre) {
  for (const QWidget* p = w; p && p != fenetre; p = p->parentWidget())
    if (const auto* zone = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); zone && zone->viewport() == p)
      return true;
  return false;
}

// A window the user deals with: neither a popup (menu, list, tooltip) nor a splash.
bool FenetreUtilisateur(const QWidget* w) {
  const Qt::WindowType type = w->windowType();
  return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// The window's enabled cancel button: its caption, or the reject role of a button box.
QAbstractButton* BoutonAnnulation(QWidget* fenetre) {
  for (QWidget* w : ControlesVisibles(fenetre)) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b || !b->isEnabled()) continue;
    if (kAnnulations.contains(SansMnemonique(b->text()))) return b;
    if (const auto* boite = qobject_cast<const QDialogButtonBox*>(b->parentWidget());
        boite && boite->buttonRole(b) == QDialogButtonBox::RejectRole)
      return b;
  }
  return nullptr;
}

// The action of a menu that shows that caption.
QAction* ActionDe(const QWidget* menu, const QString& libelle) {
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && a->isVisible() && SansMnemonique(a->text()) == libelle) return a;
  return nullptr;
}

// The visible menu that is neither of those.
QMenu* MenuNouveau(const QSet<QWidget*>& connus) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible() && !connus.contains(m)) return m;
  return nullptr;
}

QJsonArray Rectangle(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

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

// What is wrong in a shown window, one fact a line: a control past its
// client area or smaller than its minimum size, a multi-line text that
// needs more height than it has at its width (a word-wrapped label, or an
// HTML viewer without a scroll bar, which gives its text's height for a
// width).
QList<QJsonObject> Defauts(QWidget* fenetre) {
  QList<QJsonObject> defauts;
  const auto defaut = [&defauts](const QString& genre, QWidget* w, QJsonObject ligne) {
    ligne.insert(u"genre"_qs, genre);
    ligne.insert(u"controle"_qs, DescriptionControle(w));
    defauts << ligne;
  };
  const QRect client = fenetre->rect().adjusted(-1, -1, 1, 1);
  for (QWidget* w : ControlesVisibles(fenetre)) {
    if (DansDefilement(w, fenetre)) continue;
    const QRect r(w->mapTo(fenetre, QPoint(0, 0)), w->size());
    if (!client.contains(r))
      defaut(u"deborde"_qs, w, {{u"geometrie"_qs, Rectangle(r)}, {u"client"_qs, Rectangle(fenetre->rect())}});
    if (w->width() < w->minimumWidth() || w->height() < w->minimumHeight())
      defaut(u"comprime"_qs, w,
             {{u"taille"_qs, QJsonArray{w->width(), w->height()}},
              {u"minimum"_qs, QJsonArray{w->minimumWidth(), w->minimumHeight()}}});
    int besoin = -1;
    if (const auto* l = qobject_cast<const QLabel*>(w); l && l->wordWrap() && !l->text().isEmpty())
      besoin = l->heightForWidth(l->width());
    if (const auto* z = qobject_cast<const QAbstractScrollArea*>(w);
        z && Classe(z).endsWith(u"TOvHTMLViewer"_qs) && !z->verticalScrollBar()->isVisible())
      besoin = z->heightForWidth(z->width());
    if (besoin > w->height() + 1)
      defaut(u"texte_coupe"_qs, w, {{u"hauteur"_qs, w->height()}, {u"besoin"_qs, besoin}, {u"largeur"_qs, w->width()}});
  }
  return defauts;
}

// The watchdog: a thread that ends the process when the main thread's tick
// stops for kSilenceMs, after a journal line naming the active window and
// the step (the main thread's last word on them).
class TVeille {
 public:
  explicit TVeille(const QString& journal)
      : FDescripteur(::open(QFile::encodeName(journal).constData(), O_WRONLY | O_APPEND | O_CLOEXEC)) {
    std::thread([this] { Veiller(); }).detach();
  }
  static qint64 Maintenant() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // A tick of the main thread, with what it is at.
  void Tic(const QJsonObject& contexte) {
    const std::lock_guard verrou(FVerrou);
    FContexte = contexte;
    FDernierTic = Maintenant();
  }
  void Desarmer() {
    const std::lock_guard verrou(FVerrou);
    FDernierTic = -1;
  }

 private:
  [[noreturn]] void Veiller() {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      const std::lock_guard verrou(FVerrou);
      if (FDernierTic < 0 || Maintenant() - FDernierTic < kSilenceMs) continue;
      QJsonObject ligne = FContexte;
      ligne.insert(u"evenement"_qs, u"bloque"_qs);
      ligne.insert(u"silence_ms"_qs, Maintenant() - FDernierTic);
      const QByteArray texte = QJsonDocument(ligne).toJson(QJsonDocument::Compact) + '\n';
      if (FDescripteur >= 0) {
        [[maybe_unused]] const ssize_t ecrits =
            ::write(FDescripteur, texte.constData(), static_cast<size_t>(texte.size()));
      }
      ::_exit(kCodeBloque);
    }
  }

  const int FDescripteur;
  std::mutex FVerrou;
  QJsonObject FContexte;
  // -1: not armed.
  qint64 FDernierTic = -1;
};

// Whether a modal window other than the control's own keeps the user from it.
bool Bloque(const QWidget* w) {
  const QWidget* modale = QApplication::activeModalWidget();
  return modale && w->window() != modale && !modale->isAncestorOf(w);
}

// A click as the window system gives it: to the control's window at that
// point, which Qt hands to the widget there (or to an open popup).
void Cliquer(QWidget* cible, const QPoint& point) {
  QWidget* fenetre = cible->window();
  QObject* destinataire = fenetre->windowHandle() ? static_cast<QObject*>(fenetre->windowHandle()) : cible;
  const QPoint local = destinataire == cible ? point : cible->mapTo(fenetre, point);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QCoreApplication::postEvent(
        destinataire,
        new QMouseEvent(type, QPointF(local), QPointF(cible->mapToGlobal(point)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
  }
}

void Frapper(QWidget* cible, int touche, const QString& texte = QString()) {
  QCoreApplication::postEvent(cible, new QKeyEvent(QEvent::KeyPress, touche, Qt::NoModifier, texte));
  QCoreApplication::postEvent(cible, new QKeyEvent(QEvent::KeyRelease, touche, Qt::NoModifier, texte));
}

class TPiloteConsole : public QObject {
 public:
  void SetUniques(const QJsonArray& uniques) { FUniques = uniques; }
  TPiloteConsole(const QJsonArray& etapes, const QString& journal)
      : QObject(qApp), FEtapes(etapes), FJournal(journal), FVeille(*new TVeille(journal)) {
    FJournal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    FHorloge.start();
    qApp->installEventFilter(this);
    FMinuterie.setInterval(kIntervalleMs);
    connect(&FMinuterie, &QTimer::timeout, this, [this] { Tic(); });
    FMinuterie.start();
    // The end of the event loop: the watchdog stands down, and a program
    // ended by its window's close box says how far the steps went.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
      FVeille.Desarmer();
      if (FFini) return;
      FFini = true;
      Ecrire({{u"evenement"_qs, u"fin"_qs},
              {u"reussi"_qs, FIndice >= FEtapes.size()},
              {u"etape"_qs, static_cast<int>(FIndice)}});
    });
    Ecrire({{u"evenement"_qs, u"debut"_qs}, {u"etapes"_qs, static_cast<int>(FEtapes.size())}});
  }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (!objet->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(objet);
    switch (evenement->type()) {
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        // Where the Escape of a window left went, for a fact about it.
        if (static_cast<QKeyEvent*>(evenement)->key() != Qt::Key_Escape) break;
        if (FEchapSuivi.size() < 16)
          FEchapSuivi.append(QString::number(evenement->type()) + u' ' + Classe(w) + u' ' + w->objectName());
        if (evenement->type() == QEvent::KeyPress && FPhase == TPhase::Sortir) NoterSaisie(w);
        break;
      case QEvent::MouseButtonPress:
        if (FPhase == TPhase::SortirAnnuler) NoterSaisie(w);
        break;
      case QEvent::Show:
        if (w->isWindow()) {
          FDernierMouvement = FHorloge.elapsed();
          FApparues.append({Classe(w), w->windowTitle(), FHorloge.elapsed()});
          Noter(u"fenetre"_qs, w, DescriptionFenetre(w));
          if (FenetreUtilisateur(w)) QTimer::singleShot(0, this, [this] { VerifierDoubles(); });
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
    QWidget* active =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    FVeille.Tic({{u"etape"_qs, static_cast<int>(FIndice)},
                 {u"action"_qs, FIndice < FEtapes.size() ? Etape().value(u"action"_qs) : QJsonValue()},
                 {u"essai"_qs, FEssaiEnCours},
                 {u"fenetre"_qs, active ? active->windowTitle() : QString()},
                 {u"classe"_qs, active ? Classe(active) : QString()}});
    if (FIndice >= FEtapes.size()) {
      // After the close box, the program ends by itself, or says it would not.
      if (FFermeture < 0) return Finir(true);
      if (FHorloge.elapsed() - FFermeture < kDelaiParDefautMs) return;
      Constater({{u"genre"_qs, u"fermeture_refusee"_qs}}, active);
      return Finir(false);
    }
    if (!FEtapeCommencee) {
      FEtapeCommencee = true;
      FDebutEtapePrecedente = FDebutEtape;
      FDebutEtape = FHorloge.elapsed();
      FPositionOnglet = -1;
    }
    const QJsonObject e = Etape();
    if (Jouer(e)) {
      // The shown windows as the step leaves them.
      for (QWidget* f : FenetresVisibles()) Verifier(f);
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
    if (action == u"onglets"_qs) return ParcourirOnglets(e);
    if (action == u"explorer"_qs || action == u"sortir"_qs) return Explorer(e);
    if (action == u"fermer"_qs) {
      QWidget* w = Trouver(e, false);
      if (!w || Bloque(w)) return false;
      // What the window system's close box sends.
      QCoreApplication::postEvent(w->window()->windowHandle(), new QCloseEvent);
      FFermeture = FHorloge.elapsed();
      return true;
    }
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

  // Clicks down the page-tab bar, one position at a time, until the step's
  // control (its whole text) shows; each click's page is given time to settle (no window shown or
  // hidden meanwhile) before the next.
  bool ParcourirOnglets(const QJsonObject& e) {
    if (Trouver(e, true)) {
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

  // --- The explorer

  // In the order of a window's tries.
  enum class TGenreEssai { Bouton, Case, Liste, Lien, Onglet, Menu, Contextuel };
  struct TEssai {
    TGenreEssai Genre = TGenreEssai::Bouton;
    QPointer<QWidget> Controle;
    // A menu item: the captions from the menu bar's title, or from the
    // context menu's first level (none: the context menu is opened to
    // learn its items).
    QStringList Chemin;
    QString Lien;
    int Onglet = -1;
    QString Libelle;
  };
  // A container explored: the page (left as it is) or a window opened by a
  // try (left at the end), its tries and the controls already taken.
  struct TNiveau {
    QPointer<QWidget> Racine;
    QList<TEssai> Essais;
    QSet<QWidget*> Pris;
    qsizetype Indice = 0;
    bool Quitter = false;
    // Where the window put the focus when it showed, where Escape is given when it is left.
    QPointer<QWidget> FocusInitial = nullptr;
    // The container's address, kept once it is destroyed.
    QWidget* Adresse = nullptr;
    // How many tries it had when it was last looked at again, once still (-1: never).
    qsizetype Revus = -1;
  };
  enum class TPhase { Choisir, Agir, Calme, Examiner, Sortir, SortirAnnuler };

  static QString Genre(TGenreEssai genre) {
    switch (genre) {
      case TGenreEssai::Bouton: return u"bouton"_qs;
      case TGenreEssai::Case: return u"case"_qs;
      case TGenreEssai::Liste: return u"liste"_qs;
      case TGenreEssai::Lien: return u"lien"_qs;
      case TGenreEssai::Onglet: return u"onglet"_qs;
      case TGenreEssai::Menu: return u"menu"_qs;
      case TGenreEssai::Contextuel: return u"contextuel"_qs;
    }
    return QString();
  }

  // Whether the step leaves that caption (its first line, without its
  // ellipsis, and followed or not by a name) or link (by its start) out.
  bool Exclu(const QString& libelle, bool lien = false) const {
    static const QRegularExpression kPoints(u"\\s*(\\.\\.\\.|…)$"_qs);
    const QString sansPoints = libelle.section(u'\n', 0, 0).trimmed().remove(kPoints);
    for (const QJsonValue& v : FExploration.value(u"exclus"_qs).toArray()) {
      const QString exclu = v.toString();
      if (exclu.isEmpty()) continue;
      // A caption may end with a name ("Arrêter l'application Serveur d'essai").
      if (sansPoints == exclu || sansPoints.startsWith(exclu + u' ') || (lien && libelle.startsWith(exclu)))
        return true;
    }
    return false;
  }

  // The tries of the controls of the level's container not taken yet, in
  // the order of the widget tree: a window opened by a try keeps its
  // closing buttons ("fermants") out.
  void Collecter(TNiveau& niveau) {
    QWidget* racine = niveau.Racine;
    if (!racine || niveau.Essais.size() >= kEssaisMax) return;
    const QJsonArray fermants = racine->isWindow() ? FExploration.value(u"fermants"_qs).toArray() : QJsonArray();
    const QJsonArray contextuels = FExploration.value(u"contextuels"_qs).toArray();
    // The buttons and boxes first, then the lists, links, tabs and context menus.
    QList<TEssai> essais;
    const auto ajouter = [&essais](TEssai essai) { essais.append(std::move(essai)); };
    for (QWidget* w : racine->findChildren<QWidget*>()) {
      if (niveau.Pris.contains(w) || !w->isVisible() || !w->isEnabled() || w->window() != racine->window()) continue;
      niveau.Pris.insert(w);
      const QString classe = Classe(w);
      if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // The parts of other controls and the window frame's own buttons are not the window's.
        if (qobject_cast<QTabBar*>(w->parentWidget()) || classe.endsWith(u"TOvBoutonTitre"_qs)) continue;
        QString libelle = SansMnemonique(b->text());
        if (libelle.isEmpty()) libelle = b->toolTip();
        if (libelle.isEmpty()) libelle = b->accessibleName();
        if (libelle.isEmpty()) libelle = b->objectName();
        if (Exclu(libelle) || fermants.contains(QJsonValue(libelle))) continue;
        ajouter({b->isCheckable() ? TGenreEssai::Case : TGenreEssai::Bouton, w, {}, {}, -1, libelle});
      } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        ajouter({TGenreEssai::Liste, w, {}, {}, -1, c->currentText()});
      } else if (auto* l = qobject_cast<QLabel*>(w)) {
        static const QRegularExpression kLien(u"href\\s*=\\s*[\"']([^\"']*)[\"']"_qs);
        for (auto it = kLien.globalMatch(l->text()); it.hasNext();) {
          const QString lien = it.next().captured(1);
          if (!Exclu(lien, true)) ajouter({TGenreEssai::Lien, w, {}, lien, -1, lien});
        }
      } else if (auto* t = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < t->count(); ++i)
          if (t->isTabEnabled(i) && t->isTabVisible(i) && !Exclu(SansMnemonique(t->tabText(i))))
            ajouter({TGenreEssai::Onglet, w, {}, {}, i, SansMnemonique(t->tabText(i))});
      }
      bool contextuel = w->contextMenuPolicy() == Qt::CustomContextMenu;
      for (const QJsonValue& v : contextuels) contextuel = contextuel || classe.endsWith(v.toString());
      if (contextuel) ajouter({TGenreEssai::Contextuel, w, {}, {}, -1, classe});
    }
    std::stable_sort(essais.begin(), essais.end(), [](const TEssai& a, const TEssai& b) { return a.Genre < b.Genre; });
    niveau.Essais.append(essais.mid(0, std::max<qsizetype>(kEssaisMax - niveau.Essais.size(), 0)));
  }

  // The items of a menu (its sub-menus' items in turn) not left out, as paths of captions.
  void CheminsMenu(const QMenu* menu, const QStringList& debut, QList<QStringList>& chemins) const {
    for (QAction* a : menu->actions()) {
      const QString libelle = SansMnemonique(a->text());
      if (a->isSeparator() || !a->isVisible() || libelle.isEmpty() || Exclu(libelle)) continue;
      if (a->menu())
        CheminsMenu(a->menu(), debut + QStringList{libelle}, chemins);
      else
        chemins << debut + QStringList{libelle};
    }
  }

  // The tries of the menu bar's menus that the step names.
  void CollecterMenus(TNiveau& niveau) {
    const QJsonArray menus = FExploration.value(u"menus"_qs).toArray();
    if (menus.isEmpty() || !niveau.Racine) return;
    for (QMenuBar* barre : niveau.Racine->window()->findChildren<QMenuBar*>()) {
      if (!barre->isVisible()) continue;
      for (QAction* titre : barre->actions()) {
        const QString libelle = SansMnemonique(titre->text());
        if (!titre->menu() || !menus.contains(QJsonValue(libelle))) continue;
        QList<QStringList> chemins;
        CheminsMenu(titre->menu(), {libelle}, chemins);
        for (const QStringList& chemin : chemins)
          niveau.Essais.append({TGenreEssai::Menu, barre, chemin, {}, -1, chemin.join(u" > "_qs)});
      }
    }
  }

  // One look of the explorer (or of "sortir"): true once it is done.
  bool Explorer(const QJsonObject& e) {
    if (!FExplorationEnCours) {
      const bool sortir = e.value(u"action"_qs).toString() == u"sortir"_qs;
      QWidget* racine = Trouver(e, false);
      if (!racine || (!sortir && Bloque(racine))) return false;
      if (e.value(u"fenetre_entiere"_qs).toBool()) racine = racine->window();
      FExploration = e;
      FExplorationEnCours = true;
      FConnues.clear();
      for (QWidget* f : FenetresVisibles()) FConnues.insert(f, f);
      FNiveaux.clear();
      FSorties.clear();
      FEssais = 0;
      FFinale = false;
      if (sortir) {
        // The window, and the one over it.
        FConnues.remove(racine->window());
        FConnues.remove(QApplication::activeModalWidget());
        FPhase = TPhase::Examiner;
      } else {
        TNiveau niveau{racine, {}, {}, 0, false};
        niveau.Adresse = racine;
        Collecter(niveau);
        CollecterMenus(niveau);
        FNiveaux.append(std::move(niveau));
        FPhase = TPhase::Choisir;
      }
    }
    for (int i = 0; i < 8; ++i) {
      const TPhase avant = FPhase;
      if (Avancer()) {
        FExplorationEnCours = false;
        FEssaiEnCours = QString();
        FDetails = {{u"essais"_qs, FEssais}};
        return true;
      }
      if (FPhase == avant) break;
    }
    return false;
  }

  // Whether the program is still: no wait cursor (unless a window of its
  // own was shown over it), no window shown or hidden lately.
  bool Calme() const {
    const qint64 maintenant = FHorloge.elapsed();
    if (maintenant - std::max(FDebutAction, FDernierMouvement) < kCalmeMs) return false;
    if (maintenant - FDebutAction > kDelaiCalmeMs) return true;
    if (!QGuiApplication::overrideCursor()) return true;
    const QWidget* modale = QApplication::activeModalWidget();
    return modale && !Connue(modale);
  }

  // The windows shown since the exploration began, not explored: the active modal window first.
  QWidget* FenetreNouvelle() const {
    QWidget* nouvelle = nullptr;
    for (QWidget* f : FenetresVisibles()) {
      if (Connue(f) || f->windowType() == Qt::ToolTip) continue;
      if (f == QApplication::activeModalWidget()) return f;
      nouvelle = f;
    }
    return nouvelle;
  }

  void Commencer(TPhase phase) {
    FPhase = phase;
    FDebutAction = FHorloge.elapsed();
  }

  void NoterEssai(const TEssai& essai, const QString& resultat) {
    QJsonObject ligne{{u"evenement"_qs, u"essai"_qs},
                      {u"etape"_qs, static_cast<int>(FIndice)},
                      {u"genre"_qs, Genre(essai.Genre)},
                      {u"libelle"_qs, essai.Libelle},
                      {u"resultat"_qs, resultat}};
    if (essai.Controle) {
      ligne.insert(u"fenetre"_qs, essai.Controle->window()->windowTitle());
      ligne.insert(u"classe"_qs, Classe(essai.Controle));
    }
    Ecrire(ligne);
  }

  // Escape to the window's focused control (else the window); its cancel
  // button when Escape did not close it.
  void Sortir(QWidget* fenetre) {
    FASortir = fenetre;
    FASortirAdresse = fenetre;
    const int tentatives = ++FSorties[fenetre];
    QWidget* cible = fenetre->focusWidget() && fenetre->focusWidget()->isVisible() ? fenetre->focusWidget() : fenetre;
    const QWidget* active = QApplication::activeWindow();
    Ecrire({{u"evenement"_qs, u"sortie"_qs},
            {u"etape"_qs, static_cast<int>(FIndice)},
            {u"titre"_qs, fenetre->windowTitle()},
            {u"classe"_qs, Classe(fenetre)},
            {u"essai"_qs, FEssaiEnCours},
            {u"cible"_qs, Classe(cible) + u' ' + cible->objectName()},
            {u"active"_qs, active ? Classe(active) : QString()}});
    if (tentatives > 2) {
      // Back again after Escape and its cancel button: closed by force, and
      // left alone if it stays.
      Constater({{u"genre"_qs, u"reste"_qs}}, fenetre);
      Forcer(fenetre);
      FConnues.insert(fenetre, fenetre);
      return Commencer(TPhase::Calme);
    }
    Commencer(TPhase::Sortir);
    FDebutSortie = FDebutAction;
    FEchapSuivi.clear();
    FSaisieRecue = false;
    FRenvois = 0;
    Frapper(cible, Qt::Key_Escape, u"\x1b"_qs);
  }

  // Escape or the cancel button's click reached the window being left (past
  // the program's own filters: it takes no input while it waits for a server).
  void NoterSaisie(const QWidget* w) {
    if (FSaisieRecue || !FASortir || (w != FASortir && !FASortir->isAncestorOf(w))) return;
    FSaisieRecue = true;
    FInstantSaisie = FHorloge.elapsed();
    if (FRenvois > 0)
      Ecrire({{u"evenement"_qs, u"renvois"_qs}, {u"titre"_qs, FASortir->windowTitle()}, {u"nombre"_qs, FRenvois}});
  }

  // The window being left by its cancel button, else by the window system's close.
  void Annuler(QWidget* fenetre) {
    if (QAbstractButton* annuler = BoutonAnnulation(fenetre)) {
      Cliquer(annuler, annuler->rect().center());
    } else {
      FSaisieRecue = true;
      FInstantSaisie = FHorloge.elapsed();
      QCoreApplication::postEvent(fenetre->windowHandle(), new QCloseEvent);
    }
  }

  // Whether the window was shown before the exploration or is explored (not since destroyed).
  bool Connue(const QWidget* fenetre) const {
    const auto it = FConnues.constFind(const_cast<QWidget*>(fenetre));
    return it != FConnues.constEnd() && !it->isNull();
  }

  // A window gone: shown again, it is new.
  void Oublier(QWidget* fenetre) {
    FConnues.remove(fenetre);
    FSorties.remove(fenetre);
  }

  static void FermerPopups() {
    for (int i = 0; i < 8; ++i)
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  void Forcer(QWidget* fenetre) {
    if (auto* d = qobject_cast<QDialog*>(fenetre))
      d->reject();
    else
      fenetre->close();
  }

  // One move of the explorer: true once every level is done.
  bool Avancer() {
    switch (FPhase) {
      case TPhase::Calme:
        if (Calme() && (!FFinale || FHorloge.elapsed() - std::max(FDebutAction, FDernierMouvement) >= kCalmeFinalMs))
          FPhase = TPhase::Examiner;
        return false;
      case TPhase::Examiner: {
        for (QWidget* f : FenetresVisibles()) Verifier(f);
        // A list or menu left open by a try.
        FermerPopups();
        QWidget* nouvelle = FenetreNouvelle();
        if (!nouvelle) {
          FPhase = TPhase::Choisir;
          return false;
        }
        bool explorable = FNiveaux.size() == 1 && !FSorties.contains(nouvelle);
        for (const QJsonValue& v : FExploration.value(u"non_explorees"_qs).toArray())
          explorable = explorable && !Classe(nouvelle).endsWith(v.toString());
        if (explorable) {
          // A window of the page's: explored one level down, then left.
          FConnues.insert(nouvelle, nouvelle);
          Ecrire({{u"evenement"_qs, u"exploration"_qs},
                  {u"etape"_qs, static_cast<int>(FIndice)},
                  {u"titre"_qs, nouvelle->windowTitle()},
                  {u"classe"_qs, Classe(nouvelle)},
                  {u"essai"_qs, FEssaiEnCours}});
          TNiveau niveau{nouvelle, {}, {}, 0, true};
          niveau.FocusInitial = nouvelle->focusWidget();
          niveau.Adresse = nouvelle;
          Collecter(niveau);
          FNiveaux.append(std::move(niveau));
          FPhase = TPhase::Choisir;
          return false;
        }
        Sortir(nouvelle);
        return false;
      }
      case TPhase::Sortir:
      case TPhase::SortirAnnuler: {
        QWidget* fenetre = FASortir;
        if (!fenetre || !fenetre->isVisible()) {
          // Destroyed, its address may come back with another window.
          Oublier(FASortirAdresse);
          Commencer(TPhase::Calme);
          return false;
        }
        // A question of the window's own, over it: dealt with first.
        if (QWidget* modale = QApplication::activeModalWidget();
            modale && modale != fenetre && !Connue(modale) && FHorloge.elapsed() - FDebutAction > kCalmeMs) {
          Commencer(TPhase::Calme);
          return false;
        }
        const qint64 maintenant = FHorloge.elapsed();
        if (!FSaisieRecue && maintenant - FDebutSortie < kDelaiSortieMaxMs) {
          // Taken by nothing (the program was waiting for a server): sent again.
          if (maintenant - FDebutAction < kRenvoiMs) return false;
          FDebutAction = maintenant;
          ++FRenvois;
          if (FPhase == TPhase::Sortir) {
            QWidget* cible =
                fenetre->focusWidget() && fenetre->focusWidget()->isVisible() ? fenetre->focusWidget() : fenetre;
            Frapper(cible, Qt::Key_Escape, u"\x1b"_qs);
          } else {
            Annuler(fenetre);
          }
          return false;
        }
        // Judged once the program is still: a loaded machine delays, it does not fail.
        if (FSaisieRecue) {
          const qint64 depuis = maintenant - FInstantSaisie;
          if (depuis < kDelaiSortieMs || (depuis < kDelaiSortieMaxMs && !Calme())) return false;
        } else {
          Constater({{u"genre"_qs, u"saisie_refusee"_qs},
                     {u"saisie"_qs, FPhase == TPhase::Sortir ? u"Echap"_qs : u"annulation"_qs},
                     {u"envois"_qs, FRenvois + 1}},
                    fenetre);
        }
        if (FPhase == TPhase::Sortir) {
          QAbstractButton* annuler = BoutonAnnulation(fenetre);
          if (annuler && FSaisieRecue)
            Constater({{u"genre"_qs, u"echap_sans_effet"_qs},
                       {u"annulation"_qs, SansMnemonique(annuler->text())},
                       {u"echap"_qs, QJsonArray::fromStringList(FEchapSuivi)}},
                      fenetre);
          Commencer(TPhase::SortirAnnuler);
          FDebutSortie = FDebutAction;
          FSaisieRecue = false;
          FRenvois = 0;
          Annuler(fenetre);
          return false;
        }
        if (FSaisieRecue) Constater({{u"genre"_qs, u"reste"_qs}}, fenetre);
        Forcer(fenetre);
        Commencer(TPhase::Calme);
        return false;
      }
      case TPhase::Agir: return Agir();
      case TPhase::Choisir: break;
    }
    while (!FNiveaux.isEmpty()) {
      FFinale = false;
      TNiveau& niveau = FNiveaux.last();
      if (!niveau.Racine || !niveau.Racine->isVisible()) {
        Oublier(niveau.Adresse);
        FNiveaux.removeLast();
        continue;
      }
      Collecter(niveau);
      if (niveau.Indice >= niveau.Essais.size()) {
        if (niveau.Quitter && !FSorties.contains(niveau.Racine)) {
          FEssaiEnCours = u"sortie de "_qs + niveau.Racine->windowTitle();
          // Escape as the window's first key: from the control it gave the focus to.
          if (QWidget* focus = niveau.FocusInitial; focus && focus->isVisible() && focus->isEnabled())
            focus->setFocus(Qt::OtherFocusReason);
          Sortir(niveau.Racine);
          return false;
        }
        if (niveau.Quitter) {
          // Left once, still up: its own question answered, it is left again.
          Sortir(niveau.Racine);
          return false;
        }
        if (niveau.Revus != niveau.Essais.size()) {
          // The last tries' late windows, and the controls the container
          // shows late (a page still loading): looked for once it is still.
          niveau.Revus = niveau.Essais.size();
          FFinale = true;
          Commencer(TPhase::Calme);
          return false;
        }
        FNiveaux.removeLast();
        continue;
      }
      if (QWidget* modale = QApplication::activeModalWidget(); modale && !Connue(modale)) {
        // A window nobody asked for: looked at before the next try.
        FPhase = TPhase::Examiner;
        return false;
      }
      FEssai = niveau.Essais[niveau.Indice++];
      QWidget* w = FEssai.Controle;
      FEssaiEnCours = Genre(FEssai.Genre) + u" « "_qs + FEssai.Libelle + u" » de « "_qs +
                      (w ? w->window()->windowTitle() : QString()) + u" »"_qs;
      if (w && Bloque(w)) {
        // Under a window shown meanwhile: that window first, then the try.
        if (!Connue(QApplication::activeModalWidget())) {
          --niveau.Indice;
          FPhase = TPhase::Examiner;
          return false;
        }
        NoterEssai(FEssai, u"bloque"_qs);
        continue;
      }
      if (!w || !w->isVisible() || !w->isEnabled()) {
        NoterEssai(FEssai, u"absent"_qs);
        continue;
      }
      ++FEssais;
      NoterEssai(FEssai, u"joue"_qs);
      FSousEtape = 0;
      Commencer(TPhase::Agir);
      return Agir();
    }
    return true;
  }

  // The try's actions: one click, or a list or menu opened, waited for, then left or chosen.
  bool Agir() {
    QWidget* w = FEssai.Controle;
    if (!w) {
      Commencer(TPhase::Calme);
      return false;
    }
    const qint64 attente = FHorloge.elapsed() - FDebutAction;
    switch (FEssai.Genre) {
      case TGenreEssai::Bouton: Cliquer(w, w->rect().center()); break;
      case TGenreEssai::Case:
        Cliquer(w, w->rect().center());
        // Then back to its state, by a second try (a radio button stays).
        if (FSousEtape++ == 0 && !FNiveaux.isEmpty() && !static_cast<QAbstractButton*>(w)->autoExclusive()) {
          TEssai retour = FEssai;
          retour.Libelle += u" (retour)"_qs;
          retour.Genre = TGenreEssai::Bouton;
          FNiveaux.last().Essais.insert(FNiveaux.last().Indice, retour);
        }
        break;
      case TGenreEssai::Lien: Q_EMIT static_cast<QLabel*>(w)->linkActivated(FEssai.Lien); break;
      case TGenreEssai::Onglet: {
        auto* barre = static_cast<QTabBar*>(w);
        if (FEssai.Onglet < barre->count()) Cliquer(barre, barre->tabRect(FEssai.Onglet).center());
        break;
      }
      case TGenreEssai::Liste: {
        auto* liste = static_cast<QComboBox*>(w);
        if (FSousEtape == 0) {
          FSousEtape = 1;
          Cliquer(liste, liste->rect().center());
          return false;
        }
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) {
          if (attente < kDelaiMenuMs) return false;
          NoterEssai(FEssai, u"sans_liste"_qs);
          break;
        }
        QWidget* cible = popup->focusWidget() ? popup->focusWidget() : popup;
        Frapper(cible, Qt::Key_Escape, u"\x1b"_qs);
        break;
      }
      case TGenreEssai::Menu:
      case TGenreEssai::Contextuel:
        if (!AgirMenu(attente)) return false;
        break;
    }
    Commencer(TPhase::Calme);
    return false;
  }

  // A menu try, one move a look: the menu opened (the menu bar's title
  // clicked, or the context menu asked for), then each caption of the path
  // clicked in its menu once shown. True once done.
  bool AgirMenu(qint64 attente) {
    QWidget* w = FEssai.Controle;
    const bool contextuel = FEssai.Genre == TGenreEssai::Contextuel;
    if (FSousEtape == 0) {
      FSousEtape = 1;
      FMenu = nullptr;
      FMenusAvant.clear();
      for (QWidget* f : FenetresVisibles()) FMenusAvant.insert(f);
      if (contextuel) {
        QWidget* cible = w;
        if (auto* zone = qobject_cast<QAbstractScrollArea*>(w)) cible = zone->viewport();
        const QPoint point = cible->rect().center();
        QCoreApplication::postEvent(
            cible, new QContextMenuEvent(QContextMenuEvent::Mouse, point, cible->mapToGlobal(point), Qt::NoModifier));
      } else {
        auto* barre = static_cast<QMenuBar*>(w);
        QAction* titre = ActionDe(barre, FEssai.Chemin.value(0));
        if (!titre) {
          Constater({{u"genre"_qs, u"injouable"_qs}, {u"essai"_qs, FEssai.Libelle}}, w->window());
          return true;
        }
        Cliquer(barre, barre->actionGeometry(titre).center());
      }
      return false;
    }
    // The menu of this move: the first new one, then the sub-menu of the caption clicked.
    QMenu* menu = FMenu;
    if (!menu) {
      menu = MenuNouveau(FMenusAvant);
      if (menu && !menu->isVisible()) menu = nullptr;
    }
    if (!menu || !menu->isVisible() || attente < kCalmeMs) {
      // A list may have no context menu (at that place): it is given less time.
      if (attente < (contextuel && FEssai.Chemin.isEmpty() ? kDelaiSansMenuMs : kDelaiMenuMs)) return false;
      if (contextuel && FEssai.Chemin.isEmpty()) {
        NoterEssai(FEssai, u"sans_menu"_qs);
      } else {
        Constater({{u"genre"_qs, u"injouable"_qs}, {u"essai"_qs, FEssai.Libelle}}, w->window());
      }
      return true;
    }
    const qsizetype rang = contextuel ? FSousEtape - 1 : FSousEtape;
    if (contextuel && FEssai.Chemin.isEmpty()) {
      // The context menu learnt: a try for each of its items, then left.
      QList<QStringList> chemins;
      CheminsMenu(menu, {}, chemins);
      if (!FNiveaux.isEmpty())
        for (qsizetype i = chemins.size() - 1; i >= 0; --i) {
          TEssai item = FEssai;
          item.Chemin = chemins[i];
          item.Libelle = FEssai.Libelle + u" : "_qs + chemins[i].join(u" > "_qs);
          FNiveaux.last().Essais.insert(FNiveaux.last().Indice, item);
        }
      Frapper(menu, Qt::Key_Escape, u"\x1b"_qs);
      return true;
    }
    QAction* action = ActionDe(menu, FEssai.Chemin.value(rang));
    if (!action || !action->isEnabled()) {
      NoterEssai(FEssai, action ? u"inactif"_qs : u"absent"_qs);
      FermerPopups();
      return true;
    }
    Cliquer(menu, menu->actionGeometry(action).center());
    if (rang + 1 >= FEssai.Chemin.size()) return true;
    FMenu = action->menu();
    ++FSousEtape;
    FDebutAction = FHorloge.elapsed();
    return false;
  }

  // A fact about a shown window, once: with the step and the try it was seen at.
  void Constater(QJsonObject ligne, QWidget* fenetre) {
    ligne.insert(u"evenement"_qs, u"constat"_qs);
    ligne.insert(u"etape"_qs, static_cast<int>(FIndice));
    ligne.insert(u"essai"_qs, FEssaiEnCours);
    if (fenetre) {
      ligne.insert(u"titre"_qs, fenetre->windowTitle());
      ligne.insert(u"classe"_qs, Classe(fenetre));
      ligne.insert(u"taille"_qs, QJsonArray{fenetre->width(), fenetre->height()});
    }
    const QString cle = ligne.value(u"genre"_qs).toString() + u'\n' + ligne.value(u"classe"_qs).toString() + u'\n' +
                        ligne.value(u"titre"_qs).toString() + u'\n' +
                        QString::fromUtf8(QJsonDocument(ligne.value(u"controle"_qs).toObject()).toJson());
    if (FConstats.contains(cle)) return;
    FConstats.insert(cle);
    Ecrire(ligne);
  }

  void Verifier(QWidget* fenetre) {
    if (!fenetre->isVisible() || !FenetreUtilisateur(fenetre)) return;
    for (QJsonObject& d : Defauts(fenetre)) Constater(std::move(d), fenetre);
  }

  // Two windows of the same class and title shown at once, or of a class of "uniques".
  void VerifierDoubles() {
    QHash<QString, int> vues;
    for (QWidget* f : FenetresVisibles()) {
      if (!FenetreUtilisateur(f)) continue;
      bool unique = false;
      for (const QJsonValue& v : FUniques) unique = unique || Classe(f).endsWith(v.toString());
      if (++vues[Classe(f) + u'\n' + (unique ? QString() : f->windowTitle())] == 2)
        Constater({{u"genre"_qs, u"double"_qs}}, f);
    }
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
  // Never destroyed: its thread outlives the application.
  TVeille& FVeille;
  // When the close box was sent; -1: not sent.
  qint64 FFermeture = -1;
  // The exploration: its step, levels, windows known (shown before, or
  // explored), windows being left and how often, the try under way.
  QJsonObject FExploration;
  bool FExplorationEnCours = false;
  // Every level done: the program given kCalmeFinalMs for what the last tries show late.
  bool FFinale = false;
  QList<TNiveau> FNiveaux;
  QHash<QWidget*, QPointer<QWidget>> FConnues;
  QHash<QWidget*, int> FSorties;
  QPointer<QWidget> FASortir;
  // The widgets that the last Escape sent reached (event type, class, name).
  QStringList FEchapSuivi;
  // When the window began to be left, and whether Escape or the click reached it.
  qint64 FDebutSortie = 0;
  qint64 FInstantSaisie = 0;
  int FRenvois = 0;
  bool FSaisieRecue = false;
  QWidget* FASortirAdresse = nullptr;
  TPhase FPhase = TPhase::Choisir;
  TEssai FEssai;
  QString FEssaiEnCours;
  int FEssais = 0;
  int FSousEtape = 0;
  qint64 FDebutAction = 0;
  QSet<QWidget*> FMenusAvant;
  QPointer<QMenu> FMenu;
  QSet<QString> FConstats;
  // The classes of windows never shown twice at once (the scenario's "uniques").
  QJsonArray FUniques;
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
  const QJsonObject contenu = QJsonDocument::fromJson(f.readAll()).object();
  (new TPiloteConsole(contenu.value(u"etapes"_qs).toArray(), journal))
      ->SetUniques(contenu.value(u"uniques"_qs).toArray());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(DemarrerPilote)
