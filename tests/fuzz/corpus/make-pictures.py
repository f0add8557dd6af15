#!/usr/bin/python3
# Makes the picture seeds of the fuzz corpus with independent writers (python3-qrcode and PIL):
# a bill's code as PNG and as JPEG, a PDF page carrying the code as filled squares, and a small
# PDF whose form is drawn ten times over four levels.
# Run with /usr/bin/python3 from this folder.
import io
import qrcode

BILL = ("K:PR|V:01|C:1|R:160000000001234595|N:Đorđe Žikić\nBeograd|I:RSD1234,50"
        "|P:Petar Petrović|SF:289|S:Uplata za jun|RO:972012345")


def pdf(pages, depth=0, fan_out=10):
    objects = ["<< /Type /Catalog /Pages 2 0 R >>"]
    page_start = 4 + depth
    kids = " ".join(f"{page_start + 2 * n} 0 R" for n in range(len(pages)))
    objects.append(f"<< /Type /Pages /Kids [{kids}] /Count {len(pages)} >>")
    forms = " ".join(f"/X{n} {4 + n} 0 R" for n in range(depth))
    objects.append(f"<< /XObject << {forms} >> >>")
    for n in range(depth):
        content = f"/X{n + 1} Do " * fan_out if n + 1 < depth else "0 0 1 1 re f"
        objects.append("<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources 3 0 R "
                       f"/Length {len(content)} >>\nstream\n{content}\nendstream")
    for n, content in enumerate(pages):
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources 3 0 R "
                       f"/Contents {page_start + 2 * n + 1} 0 R >>")
        objects.append(f"<< /Length {len(content)} >>\nstream\n{content}\nendstream")
    out = b"%PDF-1.4\n"
    offsets = []
    for n, body in enumerate(objects):
        offsets.append(len(out))
        out += f"{n + 1} 0 obj\n{body}\nendobj\n".encode()
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    for offset in offsets:
        out += f"{offset:010d} 00000 n \n".encode()
    out += (f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n"
            .encode())
    return out


code = qrcode.QRCode(error_correction=qrcode.constants.ERROR_CORRECT_M, box_size=3, border=4)
code.add_data(BILL.encode("utf-8"))
code.make()
picture = code.make_image().convert("L")
picture.save("picture/bill.png")
picture.convert("RGB").save("picture/bill.jpg", quality=70)

matrix = code.get_matrix()
squares = ["0 g"]
for y, row in enumerate(matrix):
    for x, dark in enumerate(row):
        if dark:
            squares.append(f"{100 + 4 * x} {300 + 4 * (len(matrix) - 1 - y)} 4 4 re")
squares.append("f")
with open("picture/bill.pdf", "wb") as f:
    f.write(pdf(["\n".join(squares)]))
with open("picture/fan-out.pdf", "wb") as f:
    f.write(pdf(["/X0 Do"], depth=4))
