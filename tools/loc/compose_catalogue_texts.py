#!/usr/bin/env python3
"""Compose the catalogue's character lines in the languages written by rule.

Every character's short line reads "The <role> of <place>" and its long text
"[<Name>] is the <role> of <place>. Few remember where they came from, but
every town on the road knows the sound of their footsteps." The English,
French, German, Spanish, Japanese and Chinese (Simplified) columns of
assets/catalogue/texts.csv are written by hand and are never touched here.
The other languages of the game are composed from the English row: the role
and the place are read back out of the English text, looked up in the tables
below and put into each language's own sentence, with its own cases and word
order. Names (CharMemNames/, WepNames/) are proper names: their cells copy the
English. Any other row keeps what its new cells hold; an empty cell leaves the
localisation table's text alone when merging.

Run both steps after changing texts.csv:

    python3 tools/loc/compose_catalogue_texts.py
    python3 tools/loc/merge_catalogue_texts.py

`--check` only reports (exit status 1) whether texts.csv is out of date.

Adding a character: write its rows in texts.csv with the English texts in the
two patterns above (and the six hand-written languages), then run both steps.
A role or place that no table knows stops the run and names the key; add it
to ROLES/PLACES (the English wording as written in the short line, "the"
included for places) with its form in every language of LANGUAGES. An English
text that is not in the patterns is left alone with a warning: write that
row's cells by hand.

Adding a language: the table's header must have it (the merge checks). Add a
Language entry to LANGUAGES with its name exactly as the table's header
spells it, a form of every role and place in the case its sentence needs, and
the two sentence functions; keep the long text's "[" and "]" around the name
only (the banner turns them into the name's colour). Then run both steps: the
column is appended to texts.csv.

Neutral wording: a character's gender is not known, so the sentences carry no
gendered pronoun or agreement; role nouns take the language's generic form,
as the hand-written columns do.
"""
import argparse
import csv
import io
import re
import sys
import unicodedata
from dataclasses import dataclass
from pathlib import Path
from typing import Callable, Dict

ROOT = Path(__file__).resolve().parents[2]
TEXTS = ROOT / "assets" / "catalogue" / "texts.csv"

SHORT_KEY = "CharMemDescShort/"
LONG_KEY = "CharMemDescLong/"
NAME_KEYS = ("CharMemNames/", "WepNames/")

SHORT_EN = re.compile(r"The (?P<role>.+?) of (?P<place>.+)")
LONG_EN = re.compile(
    r"\[(?P<name>[^\[\]]+)\] is the (?P<role>.+?) of (?P<place>.+?)\. Few remember where they came from, "
    r"but every town on the road knows the sound of their footsteps\.")

ROLES = ["Quartermaster", "Herbalist", "Cartographer", "Falconer", "Bell-Ringer", "Tidewatcher", "Archivist",
         "Wandering Scholar", "Glassblower", "Duelist", "Lantern-Keeper", "Stormrider"]
PLACES = ["the Deep Wells", "the Stone Stair", "the Green Hollow", "the High Winds", "Embers", "Hoarfrost",
          "Thunderheads"]


def capitalised(text, turkish=False):
    if not text:
        return text
    first = text[0]
    if turkish and first == "i":
        first = "İ"
    return first.upper() + text[1:]


@dataclass
class Language:
    roles: Dict[str, str]   # role in the form its sentence needs
    places: Dict[str, str]  # place in the case its sentence needs
    short: Callable[[str, str], str]        # (role, place) -> short line
    long: Callable[[str, str, str], str]    # (name, role, place) -> long text


def turkish_copula(word):
    """The third-person copula after a word that ends in a vowel (every
    possessed role form below does): the suffix follows the last vowel."""
    for ch in reversed(word):
        if ch in "aı":
            return "dır"
        if ch in "ei":
            return "dir"
        if ch in "ou":
            return "dur"
        if ch in "öü":
            return "dür"
    raise ValueError(f"no vowel in {word!r}")


LANGUAGES = {
    # Place + 的 + role, as the Simplified column; the vocabulary of Taiwan.
    "Chinese (Traditional)": Language(
        roles={"Quartermaster": "軍需官", "Herbalist": "草藥師", "Cartographer": "製圖師", "Falconer": "馴鷹人",
               "Bell-Ringer": "鳴鐘人", "Tidewatcher": "觀潮人", "Archivist": "檔案官", "Wandering Scholar": "遊學者",
               "Glassblower": "吹玻璃匠", "Duelist": "決鬥者", "Lantern-Keeper": "守燈人", "Stormrider": "御風騎手"},
        places={"the Deep Wells": "深井", "the Stone Stair": "石階", "the Green Hollow": "綠谷",
                "the High Winds": "高風", "Embers": "餘燼", "Hoarfrost": "霧凇", "Thunderheads": "雷雲"},
        short=lambda role, place: f"{place}的{role}",
        long=lambda name, role, place: (
            f"[{name}]是{place}的{role}。很少有人記得其來處，但沿路的每座城鎮都認得那熟悉的腳步聲。")),

    # Predicate noun without an article (as the French and Spanish rows);
    # places carry di + article; "provenga" and "suoi passi" agree with
    # nothing that would show a gender.
    "Italian": Language(
        roles={"Quartermaster": "intendente", "Herbalist": "erborista", "Cartographer": "cartografo",
               "Falconer": "falconiere", "Bell-Ringer": "campanaro", "Tidewatcher": "osservatore delle maree",
               "Archivist": "archivista", "Wandering Scholar": "studioso errante",
               "Glassblower": "soffiatore di vetro", "Duelist": "duellante",
               "Lantern-Keeper": "custode delle lanterne", "Stormrider": "cavaliere delle tempeste"},
        places={"the Deep Wells": "dei pozzi profondi", "the Stone Stair": "della scala di pietra",
                "the Green Hollow": "della conca verde", "the High Winds": "degli alti venti",
                "Embers": "delle braci", "Hoarfrost": "della brina", "Thunderheads": "dei cumulonembi"},
        short=lambda role, place: capitalised(f"{role} {place}"),
        long=lambda name, role, place: (
            f"[{name}] è {role} {place}. Pochi ricordano da dove provenga, "
            f"ma ogni città lungo la strada conosce il suono dei suoi passi.")),

    # Particle-free title card: a Latin-script name gives no sure final
    # consonant for 은/는, so the name stands in apposition.
    "Korean": Language(
        roles={"Quartermaster": "보급관", "Herbalist": "약초꾼", "Cartographer": "지도 제작자",
               "Falconer": "매사냥꾼", "Bell-Ringer": "종지기", "Tidewatcher": "물때지기", "Archivist": "기록관",
               "Wandering Scholar": "떠돌이 학자", "Glassblower": "유리 장인", "Duelist": "결투가",
               "Lantern-Keeper": "등불지기", "Stormrider": "폭풍 기수"},
        places={"the Deep Wells": "깊은 우물", "the Stone Stair": "돌계단", "the Green Hollow": "푸른 분지",
                "the High Winds": "높은 바람", "Embers": "잔불", "Hoarfrost": "서리", "Thunderheads": "뇌운"},
        short=lambda role, place: f"{place}의 {role}",
        long=lambda name, role, place: (
            f"{place}의 {role}, [{name}]. 어디에서 왔는지 기억하는 이는 드물지만, "
            f"길 위의 마을들은 모두 그 발소리를 안다.")),

    # Role + แห่ง + place; sentences part with a space, no full stop.
    "Thai": Language(
        roles={"Quartermaster": "ผู้ดูแลเสบียง", "Herbalist": "หมอสมุนไพร", "Cartographer": "นักทำแผนที่",
               "Falconer": "ผู้ฝึกเหยี่ยว", "Bell-Ringer": "ผู้ตีระฆัง", "Tidewatcher": "ผู้เฝ้าดูน้ำขึ้นน้ำลง",
               "Archivist": "นักจดหมายเหตุ", "Wandering Scholar": "นักปราชญ์พเนจร",
               "Glassblower": "ช่างเป่าแก้ว", "Duelist": "นักดวล", "Lantern-Keeper": "ผู้เฝ้าตะเกียง",
               "Stormrider": "ผู้ขี่พายุ"},
        places={"the Deep Wells": "บ่อน้ำลึก", "the Stone Stair": "บันไดหิน", "the Green Hollow": "หุบเขาเขียว",
                "the High Winds": "สายลมเบื้องสูง", "Embers": "ถ่านไฟคุ", "Hoarfrost": "น้ำค้างแข็ง",
                "Thunderheads": "เมฆฟ้าคะนอง"},
        short=lambda role, place: f"{role}แห่ง{place}",
        long=lambda name, role, place: (
            f"[{name}] คือ{role}แห่ง{place} น้อยคนนักจะจำได้ว่ามาจากที่ใด "
            f"แต่ทุกเมืองริมทางล้วนคุ้นเคยกับเสียงฝีเท้านั้น")),

    # -nya is not gendered.
    "indonesian": Language(
        roles={"Quartermaster": "juru perbekalan", "Herbalist": "peramu herbal", "Cartographer": "pembuat peta",
               "Falconer": "pawang elang", "Bell-Ringer": "pembunyi lonceng",
               "Tidewatcher": "pengamat pasang surut", "Archivist": "arsiparis",
               "Wandering Scholar": "cendekiawan pengembara", "Glassblower": "peniup kaca",
               "Duelist": "petarung duel", "Lantern-Keeper": "penjaga lentera", "Stormrider": "penunggang badai"},
        places={"the Deep Wells": "sumur dalam", "the Stone Stair": "tangga batu", "the Green Hollow": "lembah hijau",
                "the High Winds": "angin tinggi", "Embers": "bara api", "Hoarfrost": "embun beku",
                "Thunderheads": "awan guntur"},
        short=lambda role, place: capitalised(f"{role} dari {place}"),
        long=lambda name, role, place: (
            f"[{name}] adalah {role} dari {place}. Hanya sedikit yang ingat dari mana asalnya, "
            f"tetapi setiap kota di sepanjang jalan mengenal bunyi langkah kakinya.")),

    # Predicate noun without an article; "veio" and "seus passos" show no
    # gender of the character.
    "Portuguese": Language(
        roles={"Quartermaster": "intendente", "Herbalist": "herborista", "Cartographer": "cartógrafo",
               "Falconer": "falcoeiro", "Bell-Ringer": "sineiro", "Tidewatcher": "vigia das marés",
               "Archivist": "arquivista", "Wandering Scholar": "erudito errante",
               "Glassblower": "soprador de vidro", "Duelist": "duelista",
               "Lantern-Keeper": "guardião das lanternas", "Stormrider": "cavaleiro da tormenta"},
        places={"the Deep Wells": "dos poços profundos", "the Stone Stair": "da escadaria de pedra",
                "the Green Hollow": "do vale verde", "the High Winds": "dos ventos altos",
                "Embers": "das brasas", "Hoarfrost": "da geada", "Thunderheads": "das nuvens de trovoada"},
        short=lambda role, place: capitalised(f"{role} {place}"),
        long=lambda name, role, place: (
            f"[{name}] é {role} {place}. Poucos se lembram de onde veio, "
            f"mas cada cidade ao longo da estrada conhece o som dos seus passos.")),

    # Role in the nominative, place in the genitive. A past tense would show
    # a gender, so the second sentence speaks of the name and the steps; the
    # dash is held to the name by a no-break space.
    "Russian": Language(
        roles={"Quartermaster": "интендант", "Herbalist": "травник", "Cartographer": "картограф",
               "Falconer": "сокольничий", "Bell-Ringer": "звонарь", "Tidewatcher": "смотритель приливов",
               "Archivist": "архивариус", "Wandering Scholar": "странствующий учёный",
               "Glassblower": "стеклодув", "Duelist": "дуэлянт", "Lantern-Keeper": "хранитель фонарей",
               "Stormrider": "всадник бурь"},
        places={"the Deep Wells": "глубоких колодцев", "the Stone Stair": "каменной лестницы",
                "the Green Hollow": "зелёной лощины", "the High Winds": "высоких ветров",
                "Embers": "тлеющих углей", "Hoarfrost": "изморози", "Thunderheads": "грозовых туч"},
        short=lambda role, place: capitalised(f"{role} {place}"),
        long=lambda name, role, place: (
            f"[{name}]\u00a0— {role} {place}. Мало кто помнит, откуда пришло это имя, "
            f"но каждый город у дороги узнаёт звук этих шагов.")),

    # Ít ai ... người ấy: "that person", no gendered pronoun.
    "Vietnamese": Language(
        roles={"Quartermaster": "quan hậu cần", "Herbalist": "thầy lang", "Cartographer": "người vẽ bản đồ",
               "Falconer": "người luyện chim ưng", "Bell-Ringer": "người đánh chuông",
               "Tidewatcher": "người canh thủy triều", "Archivist": "người giữ văn khố",
               "Wandering Scholar": "học giả lãng du", "Glassblower": "thợ thổi thủy tinh", "Duelist": "đấu sĩ",
               "Lantern-Keeper": "người giữ đèn lồng", "Stormrider": "kỵ sĩ bão tố"},
        places={"the Deep Wells": "giếng sâu", "the Stone Stair": "bậc đá", "the Green Hollow": "lũng xanh",
                "the High Winds": "miền gió cao", "Embers": "than hồng", "Hoarfrost": "sương muối",
                "Thunderheads": "mây giông"},
        short=lambda role, place: capitalised(f"{role} của {place}"),
        long=lambda name, role, place: (
            f"[{name}] là {role} của {place}. Ít ai còn nhớ người ấy từ đâu đến, "
            f"nhưng mọi thị trấn dọc đường đều quen thuộc tiếng bước chân ấy.")),

    # "X to <nominative>" with the place in the genitive; present-tense
    # "pochodzi" and "tych kroków" show no gender.
    "Polish": Language(
        roles={"Quartermaster": "kwatermistrz", "Herbalist": "zielarz", "Cartographer": "kartograf",
               "Falconer": "sokolnik", "Bell-Ringer": "dzwonnik", "Tidewatcher": "strażnik pływów",
               "Archivist": "archiwista", "Wandering Scholar": "wędrowny uczony", "Glassblower": "dmuchacz szkła",
               "Duelist": "pojedynkowicz", "Lantern-Keeper": "latarnik", "Stormrider": "jeździec burz"},
        places={"the Deep Wells": "głębokich studni", "the Stone Stair": "kamiennych schodów",
                "the Green Hollow": "zielonej kotliny", "the High Winds": "wysokich wiatrów",
                "Embers": "żarzących węgli", "Hoarfrost": "szronu", "Thunderheads": "chmur gromowych"},
        short=lambda role, place: capitalised(f"{role} {place}"),
        long=lambda name, role, place: (
            f"[{name}] to {role} {place}. Mało kto pamięta, skąd pochodzi, "
            f"ale każde miasto przy drodze zna odgłos tych kroków.")),

    # Genitive place + possessed role ("-(s)ı"), then the copula in vowel
    # harmony; Turkish has no gendered pronouns.
    "Turkish": Language(
        roles={"Quartermaster": "levazımcısı", "Herbalist": "aktarı", "Cartographer": "haritacısı",
               "Falconer": "doğancısı", "Bell-Ringer": "zangocu", "Tidewatcher": "gelgit gözcüsü",
               "Archivist": "arşivcisi", "Wandering Scholar": "gezgin bilgini", "Glassblower": "cam üfleyicisi",
               "Duelist": "düellocusu", "Lantern-Keeper": "fener bekçisi", "Stormrider": "fırtına binicisi"},
        places={"the Deep Wells": "derin kuyuların", "the Stone Stair": "taş merdivenin",
                "the Green Hollow": "yeşil koyağın", "the High Winds": "yüksek rüzgârların",
                "Embers": "közlerin", "Hoarfrost": "kırağının", "Thunderheads": "yıldırım bulutlarının"},
        short=lambda role, place: capitalised(f"{place} {role}", turkish=True),
        long=lambda name, role, place: (
            f"[{name}], {place} {role}{turkish_copula(role)}. Nereden geldiğini hatırlayan azdır, "
            f"ama yol boyundaki her kasaba o ayak seslerini tanır.")),
}

# New columns follow the localisation table's order of languages.
TABLE_ORDER = ["English", "Chinese (Traditional)", "Chinese (Simplified)", "Japanese", "French", "Italian",
               "German", "Spanish", "Korean", "Thai", "indonesian", "Portuguese", "Russian", "Vietnamese",
               "Polish", "Turkish"]


class CompositionError(Exception):
    pass


def lookup(lang_name, lang, role, place, where):
    if role not in lang.roles:
        raise CompositionError(f"{where}: role {role!r} has no {lang_name} form; add it to ROLES and LANGUAGES")
    if place not in lang.places:
        raise CompositionError(f"{where}: place {place!r} has no {lang_name} form; add it to PLACES and LANGUAGES")
    return lang.roles[role], lang.places[place]


def compose(rows, warn):
    """Returns the new table (header first). Cells of languages outside
    LANGUAGES come back exactly as they were."""
    header = list(rows[0])
    for name in [n for n in TABLE_ORDER if n in LANGUAGES] + [n for n in LANGUAGES if n not in TABLE_ORDER]:
        if name not in header:
            header.append(name)
    english = header.index("English")
    out = [header]
    for n, row in enumerate(rows[1:], start=2):
        if not row:
            out.append(row)
            continue
        if len(row) > len(header) or len(row) < len(rows[0]):
            raise CompositionError(f"{TEXTS.name}:{n}: {len(row)} cells, the header has {len(rows[0])}")
        row = row + [""] * (len(header) - len(row))
        key, en = row[0], row[english]
        where = f"{TEXTS.name}:{n} ({key})"
        texts = None
        if key.startswith(SHORT_KEY) or key.startswith(LONG_KEY):
            is_short = key.startswith(SHORT_KEY)
            m = (SHORT_EN if is_short else LONG_EN).fullmatch(en)
            if not m:
                warn(f"{where}: the English text is not in the usual pattern; its other languages are left as they are")
            else:
                texts = {}
                for lang_name, lang in LANGUAGES.items():
                    role, place = lookup(lang_name, lang, m["role"], m["place"], where)
                    text = lang.short(role, place) if is_short else lang.long(m["name"], role, place)
                    texts[lang_name] = unicodedata.normalize("NFC", text)
        elif key.startswith(NAME_KEYS):
            texts = {lang_name: en for lang_name in LANGUAGES}
        if texts:
            for lang_name, text in texts.items():
                row[header.index(lang_name)] = text
        out.append(row)
    return out


def serialise(rows):
    buf = io.StringIO()
    csv.writer(buf, lineterminator="\n").writerows(rows)
    return buf.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="report whether texts.csv is up to date; write nothing")
    args = parser.parse_args()

    before = TEXTS.read_text(encoding="utf-8")
    rows = list(csv.reader(io.StringIO(before, newline="")))
    if not rows or not rows[0] or rows[0][0] != "Key" or "English" not in rows[0]:
        sys.exit(f"{TEXTS}: the first row must be Key, then language names with English among them")
    try:
        result = compose(rows, lambda msg: print("warning:", msg, file=sys.stderr))
    except CompositionError as e:
        sys.exit(str(e))

    # The hand-written columns must come out exactly as they went in.
    kept = [i for i, name in enumerate(rows[0]) if name not in LANGUAGES]
    if [[r[i] for i in kept] if r else r for r in result] != [[r[i] for i in kept] if r else r for r in rows]:
        sys.exit("internal error: a hand-written cell would change")

    after = serialise(result)
    if args.check:
        if after != before:
            sys.exit(f"{TEXTS.relative_to(ROOT)} is out of date: run tools/loc/compose_catalogue_texts.py")
        print(f"{TEXTS.relative_to(ROOT)}: up to date")
        return
    if after != before:
        TEXTS.write_text(after, encoding="utf-8")
    print(f"{TEXTS.relative_to(ROOT)}: {len(result) - 1} rows, {len(result[0]) - 1} languages")


if __name__ == "__main__":
    main()
