/*
 * Turns one list of the HTTP configuration into lines, cell texts and selections, and writes the
 * user's edits back through the configuration interface. A table of member pointers, looked up by
 * the kind of list, gives reading, adding, renaming and removing one path for all kinds. Lines are
 * a snapshot: Saisir and Supprimer change the configuration but not FLignes, so the caller runs
 * Relire before using line indexes again. The current proxy or address is read at construction,
 * then replaced by what is typed.
 */
#include "http/modele_listes_config_clients_http.h"

#include "foundation/base/format.h"
#include "foundation/network/url_decomposee.h"
#include "foundation/text/chaines.h"

#include <algorithm>
#include <array>

namespace orvane {

namespace {

// The first match wins when lines differ only by case; -1 means there is none.
int32_t IndexSansCasse(const QStringList& lignes, const QString& texte) {
  for (int32_t i = 0; i < lignes.size(); ++i)
    if (lignes[i].compare(texte, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

bool EstBlancOuControle(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }

// The configuration's operations on a list's stored lines.
struct TypeOperationsListe {
  QStringList (IConfigClientsHttp::*Lire)();
  void (IConfigClientsHttp::*Ajouter)(const QString&);
  void (IConfigClientsHttp::*Renommer)(const QString&, const QString&);
  void (IConfigClientsHttp::*Retirer)(const QStringList&);
};

const TypeOperationsListe& OperationsDe(TypeListeConfigHttp genre) {
  using I = IConfigClientsHttp;
  static const TypeOperationsListe kProxies{&I::GetTabProxiesConnus, &I::AjouterProxyConnu, &I::RenommerProxyConnu,
                                            &I::SupprimerTabProxiesConnus};
  // Indexed by the value of the list's kind, so the rows must stay in the order of the enum. Both
  // proxy kinds use the same stored lines; they differ in the setting read as current and written
  // by Valider.
  static const std::array<TypeOperationsListe, lchResultats + 1> kOperations = {{
      kProxies,
      kProxies,
      {&I::GetTabExceptionsProxiesConnues, &I::AjouterExceptionProxiesConnue, &I::RenommerExceptionProxiesConnue,
       &I::SupprimerTabExceptionsProxiesConnues},
      {&I::GetTabUrlConfigProxiesConnues, &I::AjouterUrlConfigProxiesConnue, &I::RenommerUrlConfigProxiesConnue,
       &I::SupprimerTabUrlConfigProxiesConnues},
      {&I::GetTabUrlTestPlusBuiltIn, &I::AjouterUrlTest, &I::RenommerUrlTest, &I::SupprimerTabUrlTest},
  }};
  return kOperations[genre];
}

}  // namespace

// Two bounds close in from the ends, so blanks inside the text stay: a tab, "proxy 1" and a
// newline give "proxy 1". A text of blanks alone makes the bounds meet and gives an empty string.
QString NettoyerSaisie(const QString& texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && EstBlancOuControle(texte[debut])) ++debut;
  while (fin > debut && EstBlancOuControle(texte[fin - 1])) --fin;
  return texte.mid(debut, fin - debut);
}

QString TexteProposition(const TypePropositionModifConfigClientsHttp& p) {
  const auto gras = [](const QString& t) { return u"<b>"_qs + t + u"</b>"_qs; };
  switch (p.GenreConfigProxy) {
    case gcpConfigSysteme: return gras(SConfigSysteme.Charger());
    case gcpConfigOrvane: {
      // Proxies, exceptions and the address come from the proposal, so they are escaped before
      // they enter the markup; a '<' or '&' in one would otherwise be read as HTML.
      const auto proxy = [](const QString& t) {
        return t.isEmpty() ? SPasDeServeurProxy.Charger() : t.toHtmlEscaped();
      };
      const QString exceptions = p.TabExceptionsProxiesOrvane.isEmpty()
                                     ? SAucunServeur.Charger()
                                     : p.TabExceptionsProxiesOrvane.join(u", "_qs).toHtmlEscaped();
      return gras(SConfigOrvane.Charger()) + u"<br/><table><tr><td>"_qs + SPourConnexionsHttp.Charger() +
             u"</td><td>"_qs + proxy(p.ProxyHttpOrvane) + u"</td></tr><tr><td>"_qs + SPourConnexionsHttps.Charger() +
             u"</td><td>"_qs + proxy(p.ProxyHttpsOrvane) + u"</td></tr><tr><td>"_qs +
             AjouterDeuxPoints(STitreServeursAccesDirect.Charger()) + u"</td><td>"_qs + exceptions +
             u"</td></tr></table>"_qs;
    }
    case gcpUrlConfig: return gras(SConfigUrl.Charger()) + u"<br/>"_qs + p.UrlConfigProxies.toHtmlEscaped();
    case gcpWpad: return gras(SConfigWpad.Charger());
  }
  return {};
}

TModeleListeConfigHttp::TModeleListeConfigHttp(IConfigClientsHttp* config, TypeListeConfigHttp genre,
                                               const TypeTabResultatsTestsConfigClientsHttp& resultats)
    : FConfig(config), FGenre(genre) {
  // Each kind loads just the state it needs and the rest stays empty. The results list has no
  // current line; it takes the results and the state texts, which Texte indexes by state.
  switch (genre) {
    case lchProxiesHttp: FCourant = config->GetProxyHttpOrvane(); break;
    case lchProxiesHttps: FCourant = config->GetProxyHttpsOrvane(); break;
    case lchExceptions: FExceptionsCourantes = config->GetTabExceptionsProxiesOrvane(); break;
    case lchUrlConfig: FCourant = config->GetUrlConfigProxies(); break;
    case lchResultats:
      FResultats = DupliquerTabResultats(resultats);
      FTextesEtats = GetTabStrEtatsTestsConfigClientsHttp();
      break;
  }
  Relire();
}

void TModeleListeConfigHttp::Relire() {
  FLignes = (FConfig.get()->*OperationsDe(FGenre).Lire)();
  if (EstProxy()) FLignes.prepend(QString());
}

QStringList TModeleListeConfigHttp::TextesDe(const std::vector<int32_t>& lignes) const {
  QStringList textes;
  for (const int32_t l : lignes)
    if (DansLaListe(l)) textes << FLignes[l];
  return textes;
}

QString TModeleListeConfigHttp::Texte(int32_t colonne, int32_t ligne) const {
  // value() gives an empty text for a line out of the list, where operator[] needs a valid index.
  if (colonne == 0) return EstProxy() && ligne == 0 ? SPasDeServeurProxy.Charger() : FLignes.value(ligne);
  TypeResultatTestConfigClientsHttp r;
  if (!ResultatDeLigne(ligne, r)) return {};
  switch (colonne) {
    case 1: return FTextesEtats[r.Etat];
    case 2: return r.InfoCompl;
    case 3: return r.Proxy;
    default: return {};
  }
}

QString TModeleListeConfigHttp::Titre(int32_t colonne) const {
  switch (FGenre) {
    case lchProxiesHttp:
    case lchProxiesHttps: return STitreServeursProxy.Charger();
    case lchExceptions: return STitreServeursAccesDirect.Charger();
    case lchUrlConfig: return STitreAdressesConfigAuto.Charger();
    case lchResultats: break;
  }
  switch (colonne) {
    case 0: return SColonneAdresseTest.Charger();
    case 1: return SColonneResultat.Charger();
    case 2: return SColonneDetail.Charger();
    case 3: return SColonneServeurProxyUtilise.Charger();
    default: return {};
  }
}

QString TModeleListeConfigHttp::Image(int32_t colonne, int32_t ligne) const {
  // Indexed by the result's state, so the order here must follow that of the states.
  static constexpr std::array<const char16_t*, kNombreEtatsTestConfigClientsHttp> kImages = {
      u"CocheCroixRouge", u"VerrouJaune", u"CocheGrise", u"CocheVerte"};
  TypeResultatTestConfigClientsHttp r;
  if (colonne != 1 || !ResultatDeLigne(ligne, r)) return {};
  return QString::fromUtf16(kImages[r.Etat]);
}

bool TModeleListeConfigHttp::ResultatDeLigne(int32_t ligne, TypeResultatTestConfigClientsHttp& resultat) const {
  // The bounds test must come before FLignes[ligne] is read. The result is found by the line's
  // address, not its position, so it stays with its address when Relire changes the order.
  return FGenre == lchResultats && DansLaListe(ligne) && TryGetResultatDeUrl(FResultats, FLignes[ligne], resultat);
}

QString TModeleListeConfigHttp::TitreTest(const QString& texte) const {
  if (EstProxy())
    return texte.isEmpty() ? STestSansServeurProxy.Charger() : Format(STestServeurProxy.Charger(), {texte});
  if (FGenre == lchUrlConfig) return Format(STestAdresseConfigAuto.Charger(), {texte});
  return {};
}

int32_t TModeleListeConfigHttp::LigneCourante() const {
  // A current proxy missing from the known ones gives -1, which max turns into 0, the empty entry.
  // The address list keeps the -1 and so starts with nothing chosen.
  if (EstProxy()) return std::max(0, IndexSansCasse(FLignes, FCourant));
  if (FGenre == lchUrlConfig) return IndexSansCasse(FLignes, FCourant);
  return -1;
}

bool TModeleListeConfigHttp::CocheeAuDepart(int32_t ligne) const {
  return FGenre == lchExceptions && DansLaListe(ligne) && IndexSansCasse(FExceptionsCourantes, FLignes[ligne]) >= 0;
}

bool TModeleListeConfigHttp::Modifiable(int32_t ligne, bool majEtCtrl) const {
  switch (FGenre) {
    case lchProxiesHttp:
    case lchProxiesHttps: return ligne > 0 && DansLaListe(ligne) && FConfig->ProxyConnuModifiable(FLignes[ligne]);
    case lchExceptions: return DansLaListe(ligne) && FConfig->ExceptionProxiesConnueModifiable(FLignes[ligne]);
    case lchUrlConfig: return true;
    case lchResultats: return majEtCtrl || (DansLaListe(ligne) && FConfig->UrlTestModifiable(FLignes[ligne]));
  }
  return false;
}

// Only the two lists of addresses are checked, by parsing the text as a complete URL; proxies and
// exceptions are accepted as typed.
QString TModeleListeConfigHttp::ErreurSaisie(const QString& texte) const {
  if (FGenre != lchUrlConfig && FGenre != lchResultats) return {};
  TypeUrlDecomposee url;
  return url.TrySetUrlComplete(texte) ? QString() : Format(SAdresseMalFormee.Charger(), {texte});
}

bool TModeleListeConfigHttp::Saisir(int32_t ligne, const QString& saisie, QString& erreur) {
  const QString texte = NettoyerSaisie(saisie);
  erreur.clear();
  if (texte.isEmpty()) return false;
  erreur = ErreurSaisie(texte);
  if (!erreur.isEmpty()) return false;
  const TypeOperationsListe& operations = OperationsDe(FGenre);
  if (DansLaListe(ligne))
    (FConfig.get()->*operations.Renommer)(FLignes[ligne], texte);
  else
    (FConfig.get()->*operations.Ajouter)(texte);
  // The proxy or address typed is the one chosen at the next reading.
  if (EstProxy() || FGenre == lchUrlConfig) FCourant = texte;
  return true;
}

bool TModeleListeConfigHttp::PeutSupprimer(const std::vector<int32_t>& lignes, bool majEtCtrl, QString& message) const {
  // The size is tested first because front() on an empty vector is undefined.
  if (lignes.size() != 1 || !DansLaListe(lignes.front()) || !Modifiable(lignes.front(), majEtCtrl)) return false;
  message = FLignes[lignes.front()];
  return true;
}

bool TModeleListeConfigHttp::Supprimer(const std::vector<int32_t>& lignes) {
  // The indexes become texts first, as the configuration removes by text. Those out of the list
  // are dropped, and if none is left the configuration is not touched.
  const QStringList textes = TextesDe(lignes);
  if (textes.isEmpty()) return false;
  (FConfig.get()->*OperationsDe(FGenre).Retirer)(textes);
  return true;
}

void TModeleListeConfigHttp::Valider(const std::vector<int32_t>& lignes) {
  switch (FGenre) {
    case lchProxiesHttp:
    case lchProxiesHttps:
      // The first line chosen, unless it is out of the list.
      if (lignes.empty() || !DansLaListe(lignes.front())) break;
      if (FGenre == lchProxiesHttps)
        FConfig->SetProxyHttpsOrvane(FLignes[lignes.front()]);
      else
        FConfig->SetProxyHttpOrvane(FLignes[lignes.front()]);
      break;
    case lchExceptions: FConfig->SetTabExceptionsProxiesOrvane(TextesDe(lignes)); break;
    case lchUrlConfig: {
      // The first line chosen within the list.
      const QStringList choisies = TextesDe(lignes);
      if (!choisies.isEmpty()) FConfig->SetUrlConfigProxies(choisies.front());
      break;
    }
    case lchResultats: break;
  }
}

}  // namespace orvane
