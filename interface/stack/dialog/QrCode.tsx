// A QR code of an address, drawn on a canvas: dark modules on white, error correction level L.
import QRCode from 'qrcode';
import { useEffect, useRef } from 'react';

export const QR_SIZE_PX = 180;

export function QrCode({ value }: { value: string }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    if (canvas.current === null) return;
    QRCode.toCanvas(canvas.current, value, {
      errorCorrectionLevel: 'L',
      width: QR_SIZE_PX,
      color: { dark: '#000000', light: '#ffffff' },
    }).catch((error: unknown) => console.error(error));
  }, [value]);
  return <canvas ref={canvas} className="stack-qr" width={QR_SIZE_PX} height={QR_SIZE_PX} data-value={value} />;
}
